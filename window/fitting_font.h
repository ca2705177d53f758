#pragma once

#include <QFont>

class QLineEdit;
class QPushButton;

// Whether a line of text in the font stands at its full height inside the
// field's frame.
bool LineFits(const QLineEdit* field, const QFont& font);

// Whether the button's caption in the font stands inside its bevel, with the
// margin the style gives a caption round it.
bool CaptionFits(const QPushButton* button, const QFont& font);

// The desktop's font for the field, at the desktop's size where a line of it
// fits, else at the largest whole pixel size that does.
QFont FittingDesktopFont(const QLineEdit* field);

// The desktop's font for the button, at the desktop's size where its caption
// fits, else at the largest whole pixel size that does.
QFont FittingDesktopFont(const QPushButton* button);
