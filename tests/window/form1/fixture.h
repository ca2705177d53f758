// The converter window's test suite, one file a behaviour (form1/*.cpp),
// all of it one test program: the window each test drives, the steps a user
// takes with it, and what more than one behaviour's tests need.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QScopeGuard>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "form1.h"

// How the event loop ends when the program does not end it.
constexpr int kStillRunning = 99;

// The longest a wait for the window may take, on a loaded 2-core machine
// too, before it fails; each ends as soon as what it waits for has come.
constexpr int kPatience = 60000;

// Where a field draws its text, and clips it: inside its frame.
QRect TextRoom(const QLineEdit* field);

// Where a field draws its line of text: inside its frame, in the rows
// where it places its cursor.
QRect TextLine(const QLineEdit* field);

// What a screen reader reads as a widget's description.
QString AccessibleDescription(QWidget* widget);

// A dark theme as GTK's Adwaita dark and qt6ct's "darker" have it: light
// text on dark bases.
QPalette DarkPalette();

// The system's colour of an active window border.
QColor ActiveBorder();

// What a screen reader is told, as the platform gets it: the window's
// announcements, from Qt 6.8 on.
struct Announcements {
    struct Heard {
        QString message;
        int politeness;
    };
    static inline std::vector<Heard> heard;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    static constexpr bool kMade = true;
    Announcements() {
        heard.clear();
        QAccessible::setActive(true);
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() != QAccessible::Announcement) return;
            auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
            heard.push_back({announcement->message(), int(announcement->politeness())});
        });
    }
    ~Announcements() {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    }
#else
    static constexpr bool kMade = false;
#endif
};

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // layout.cpp: where everything stands and what it looks like at the start
    void startsWithItsLayout();
    void startsWithItsLayout_data();
    void startsWithItsTextsAndFocus();
    void captionsAndTextsAreAligned();
    void fontsAreTheLayoutsOrTheDesktops();
    void resultsAreBorderlessOnTheActiveBorderColour();
    void titleBarOffersMinimiseAndClose();
    void slashIsDrawnBetweenTheResults();

    // fitting.cpp: every text whole in its box, at any desktop font
    void textsFitTheirBoxes();
    void textsFitTheirBoxes_data();

    // keyboard.cpp: the focus, the keys and the program's end
    void buttonsAreNeitherDefaultNorKeyed();
    void clickingConvertFocusesIt();
    void clickingConvertFocusesIt_data();
    void tabVisitsFieldsAndButtonsInOrder();
    void keysActOnTheFocusedWidgetAlone();
    void keysActOnTheFocusedWidgetAlone_data();
    void closingEndsTheProgram();
    void exitEndsTheProgram();

    // converting.cpp: Convert, its results and its refusal
    void convertShowsTheFraction();
    void convertShowsTheFraction_data();
    void convertReadsOnlyTheInputs();
    void negativeAccuracyIsRefused();

    // marks.cpp: long results, their leading digits and the marks where
    // digits are hidden
    void longResultsShowTheirLeadingDigits();
    void longResultsAreMarkedWhereDigitsAreHidden();
    void longResultsAreMarkedWhereDigitsAreHidden_data();
    void marksFollowEveryScrollPlace();
    void marksFollowEveryScrollPlace_data();

    // themes.cpp: readable in every theme
    void resultsAreReadableInEveryTheme();
    void resultsAreReadableInEveryTheme_data();

    // larger_states.cpp: maximised and full screen taken back
    void largerStatesAreTakenBack();
    void largerStatesAreTakenBack_data();

    // screen_readers.cpp: what a screen reader reads and is told
    void fieldsAreNamedForScreenReaders();
    void fieldsAreNamedForScreenReaders_data();
    void longResultsCanBeReadInFull();
    void resultIsAnnouncedToScreenReaders();

private:
    template <class T>
    T* object(const char* name) {
        T* found = form_->findChild<T*>(name);
        if (!found) qFatal("no object %s", name);
        return found;
    }
    void type(const char* field, const QString& text);
    void convert(const QString& decimal, const QString& accuracy);
    void tabTo(const char* name);
    int loopEndAfter(const std::function<void()>& action);
    void answerNextMessageBox(QString* title, QString* message);
    void checkMarks(QLineEdit* field, const QString& step, std::optional<Qt::Edges> hidden = std::nullopt);
    QScopeGuard<std::function<void()>> inDarkTheme();

    std::unique_ptr<Form1> form_;
    QTimer message_box_watch_;
};
