# The desktop a window test runs on: by default one with nothing of its own,
# so that a test passes for whoever runs it; and, as the tests labelled
# "desktop", the fonts, platform themes, session variables, locales and scale
# that contributors' and users' desktops really have.

# What a desktop session hands its programs. A window test clears each and
# sets what its run needs.
set(morvane_desktop_variables
    QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_QPA_GENERIC_PLUGINS QT_PLUGIN_PATH
    QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_FONTDIR QT_IM_MODULE QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
    QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR
    QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_DEVICE_PIXEL_RATIO QT_WAYLAND_FORCE_DPI
    XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID
    KDE_FULL_SESSION KDE_SESSION_VERSION GTK_THEME GTK_MODULES GDK_SCALE GDK_DPI_SCALE GDK_BACKEND
    DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_CONFIG_DIRS
    LANG LANGUAGE LC_ALL LOCPATH FONTCONFIG_FILE FONTCONFIG_PATH FONTCONFIG_SYSROOT)

set(morvane_desktops_dir ${CMAKE_CURRENT_BINARY_DIR}/desktops)
# No configuration of a user's or of the system's: an empty folder.
set(morvane_no_config ${morvane_desktops_dir}/no-config)
file(MAKE_DIRECTORY ${morvane_no_config})

# A fontconfig configuration that admits the fonts in these folders alone,
# with that family as sans-serif: ${morvane_fonts_<name>}.
function(morvane_font_set name sans)
    set(font_dirs)
    foreach(dir IN LISTS ARGN)
        string(APPEND font_dirs "  <dir>${dir}</dir>\n")
    endforeach()
    set(font_sans ${sans})
    set(font_cache ${morvane_desktops_dir}/font-cache)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/window/fonts.conf.in ${morvane_desktops_dir}/fonts-${name}.conf @ONLY)
    set(morvane_fonts_${name} ${morvane_desktops_dir}/fonts-${name}.conf PARENT_SCOPE)
endfunction()

# The fonts the build installs, and those a desktop adds (both in
# tools/install-deps.sh), in Debian's folders (Liberation 2's moved in
# Debian 13). Without them, the tests see every font of the system's.
find_path(MORVANE_DEJAVU_FONTS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
find_path(MORVANE_LIBERATION_FONTS LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH)
if(MORVANE_DEJAVU_FONTS AND MORVANE_LIBERATION_FONTS)
    set(build_fonts ${MORVANE_DEJAVU_FONTS} ${MORVANE_LIBERATION_FONTS})
else()
    message(WARNING "No DejaVu and Liberation fonts in Debian's folders: the window tests take the system's fonts")
    set(build_fonts /usr/share/fonts)
endif()
morvane_font_set(build "DejaVu Sans" ${build_fonts})
morvane_font_set(noto "Noto Sans" ${build_fonts} /usr/share/fonts/truetype/noto)
if(MORVANE_DEJAVU_FONTS)
    morvane_font_set(dejavu "DejaVu Sans" ${MORVANE_DEJAVU_FONTS})
endif()
morvane_font_set(gnome "Noto Sans" ${build_fonts} /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/cantarell)

# A window test on a desktop of nothing but the build's fonts, no user's or
# system's configuration and the C locale, with the variables given in
# ENVIRONMENT; FONTS names another font set, CONFIG another configuration
# folder (XDG_CONFIG_HOME).
function(morvane_window_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FONTS;CONFIG" "COMMAND;ENVIRONMENT")
    if(NOT arg_FONTS)
        set(arg_FONTS build)
    endif()
    if(NOT arg_CONFIG)
        set(arg_CONFIG ${morvane_no_config})
    endif()
    set(modification)
    foreach(variable IN LISTS morvane_desktop_variables)
        list(APPEND modification "${variable}=unset:")
    endforeach()
    foreach(setting FONTCONFIG_FILE=${morvane_fonts_${arg_FONTS}} XDG_CONFIG_HOME=${arg_CONFIG}
                    XDG_CONFIG_DIRS=${morvane_no_config} LC_ALL=C.UTF-8 ${arg_ENVIRONMENT})
        string(FIND "${setting}" "=" equals)
        string(SUBSTRING "${setting}" 0 ${equals} variable)
        math(EXPR equals "${equals} + 1")
        string(SUBSTRING "${setting}" ${equals} -1 value)
        list(APPEND modification "${variable}=set:${value}")
    endforeach()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${modification}")
endfunction()

# The window test on the desktops people have, each told what it must find
# there (MORVANE_TEST_DESKTOP_FONT: the desktop font's face and points, then
# "bold" where it is; MORVANE_TEST_LOCALE), so that none passes by having
# missed its desktop.
# Their packages are in the "test" group of tools/install-deps.sh.
function(morvane_desktop_variants tests)
    set(program $<TARGET_FILE:${tests}>)
    set(sources ${CMAKE_CURRENT_SOURCE_DIR}/window)
    set(drive ${CMAKE_CURRENT_SOURCE_DIR}/drive)
    # A desktop that brought the Noto fonts, as GNOME's and KDE's do.
    morvane_window_test(window.Form1.noto COMMAND ${program} FONTS noto
        ENVIRONMENT QT_QPA_PLATFORM=offscreen "MORVANE_TEST_DESKTOP_FONT=Noto Sans 9")
    # GNOME: Qt's gtk3 platform theme, Cantarell 11 from GTK's settings. GTK
    # opens an X display whatever Qt's platform is.
    morvane_window_test(window.Form1.gnome COMMAND ${drive}/on_x_display.sh ${program} FONTS gnome
        CONFIG ${sources}/desktops/gnome
        ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=gtk3 XDG_CURRENT_DESKTOP=GNOME
                    XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome XDG_SESSION_TYPE=wayland
                    "MORVANE_TEST_DESKTOP_FONT=Cantarell 11")
    # qt6ct with the Fusion style and an 11 pt font.
    morvane_window_test(window.Form1.qt6ct COMMAND ${program} CONFIG ${sources}/desktops/qt6ct
        ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=qt6ct "MORVANE_TEST_DESKTOP_FONT=DejaVu Sans 11")
    # A system without the Liberation fonts, where DejaVu Sans stands in for
    # the layout's face in the results, with other metrics: the long
    # results' tests. (The captions are laid out for Liberation's metrics,
    # which the packages depend on: in DejaVu "Decimal Value" is wider than
    # its label.)
    if(morvane_fonts_dejavu)
        morvane_window_test(window.Form1.dejavu COMMAND ${program} longResultsShowTheirLeadingDigits
            longResultsAreMarkedWhereDigitsAreHidden marksFollowEveryScrollPlace FONTS dejavu
            ENVIRONMENT QT_QPA_PLATFORM=offscreen)
        set_tests_properties(window.Form1.dejavu PROPERTIES LABELS desktop)
    endif()
    # A desktop whose interface font is bold, as a user may choose it: the
    # captions and results keep the layout's regular weight.
    morvane_window_test(window.Form1.bold COMMAND ${program} CONFIG ${sources}/desktops/bold
        ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=qt6ct "MORVANE_TEST_DESKTOP_FONT=DejaVu Sans 11 bold")
    # A KDE Plasma session: its variables, and where Plasma's platform theme
    # and the Breeze style for Qt 6 are installed (Debian 13 on: packages
    # plasma-integration and kde-style-breeze), the two of them with a
    # kdeglobals of the session's, told what they must give. Without them
    # (Debian 12 has neither for Qt 6) it cannot see KDE: on the offscreen
    # platform Qt loads no KDE theme of its own (that comes with the xcb
    # and Wayland platforms, which need a window manager for the suite's
    # activations), so it shows only that a KDE session's variables change
    # nothing else the program does. CI runs the full variant in Debian 13's
    # chroot (packaging/debian/build-packages.sh).
    find_file(MORVANE_PLASMA_THEME KDEPlasmaPlatformTheme6.so
        PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/qt6/plugins/platformthemes NO_DEFAULT_PATH)
    find_file(MORVANE_BREEZE_STYLE breeze6.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/qt6/plugins/styles NO_DEFAULT_PATH)
    set(kde_session XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma KDE_FULL_SESSION=true
                    XDG_SESSION_TYPE=wayland)
    if(MORVANE_PLASMA_THEME AND MORVANE_BREEZE_STYLE)
        morvane_window_test(window.Form1.kde COMMAND ${program} CONFIG ${sources}/desktops/kde
            ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=kde ${kde_session} KDE_SESSION_VERSION=6
                        "MORVANE_TEST_DESKTOP_FONT=DejaVu Sans 13" MORVANE_TEST_STYLE=breeze)
    else()
        morvane_window_test(window.Form1.kde COMMAND ${program}
            ENVIRONMENT QT_QPA_PLATFORM=offscreen ${kde_session} KDE_SESSION_VERSION=5)
    endif()
    # Locales with a decimal comma, the Turkish one with its dotted and
    # dotless i, made for the tests by the fixture below.
    foreach(locale de_DE tr_TR)
        morvane_window_test(window.Form1.${locale} COMMAND ${program}
            ENVIRONMENT QT_QPA_PLATFORM=offscreen LOCPATH=${morvane_desktops_dir}/locales
                        LC_ALL=${locale}.UTF-8 LANG=${locale}.UTF-8 MORVANE_TEST_LOCALE=${locale}.UTF-8)
        set_tests_properties(window.Form1.${locale} PROPERTIES FIXTURES_REQUIRED locales)
    endforeach()
    # A scale that is no whole number.
    morvane_window_test(window.Form1.scale1.5 COMMAND ${program}
        ENVIRONMENT QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1.5 MORVANE_TEST_SCALE=1.5)
    add_test(NAME window.locales COMMAND sh -c
        "mkdir -p \"$1\" && for locale in de_DE tr_TR; do localedef -i $locale -f UTF-8 \"$1/$locale.UTF-8\" || exit 1; done" -
        ${morvane_desktops_dir}/locales)
    set_tests_properties(window.locales PROPERTIES FIXTURES_SETUP locales)
    set_tests_properties(window.Form1.noto window.Form1.gnome window.Form1.qt6ct window.Form1.bold window.Form1.kde window.Form1.de_DE
        window.Form1.tr_TR window.Form1.scale1.5 window.locales PROPERTIES LABELS desktop)
endfunction()
