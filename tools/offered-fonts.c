/* Lists the font families Windows offers its programs, as GDI enumerates
   them for the screen, one a line in UTF-8 (a family may come more than
   once, for each character set it has). Built and run under Wine by
   tools/wine-prefix.sh. */
#include <stdio.h>
#include <windows.h>

static int CALLBACK print_family(const LOGFONTW *font, const TEXTMETRICW *metrics, DWORD type, LPARAM unused)
{
    char name[LF_FACESIZE * 4];
    (void)metrics;
    (void)type;
    (void)unused;
    if (WideCharToMultiByte(CP_UTF8, 0, font->lfFaceName, -1, name, sizeof name, NULL, NULL))
        printf("%s\n", name);
    return 1;
}

int main(void)
{
    HDC screen = GetDC(NULL);
    LOGFONTW every = {.lfCharSet = DEFAULT_CHARSET};
    EnumFontFamiliesExW(screen, &every, print_family, 0, 0);
    ReleaseDC(NULL, screen);
    return 0;
}
