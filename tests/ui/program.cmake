# The desktop program's buttons, single instance and panel, with Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(ui_buttons_tests ButtonsTest.cpp)
set_target_properties(ui_buttons_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_buttons_tests PRIVATE orc_ui Qt6::Test)
target_compile_definitions(ui_buttons_tests PRIVATE ORC_PROGRAM_PATH="$<TARGET_FILE:orcantalo>")
add_dependencies(ui_buttons_tests orcantalo)
add_test(NAME ui_buttons_tests COMMAND ui_buttons_tests)
set_tests_properties(ui_buttons_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORC_AUDIO_API=alsa")

# The program for real under a JACK server of the test's own.
add_executable(ui_live_tests PanelLiveTest.cpp)
set_target_properties(ui_live_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_live_tests PRIVATE orc_ui orc_test_support Qt6::Test)
orc_isolate_jack_tests(ui_live_tests)
add_test(NAME ui_live_tests COMMAND ui_live_tests)
set_tests_properties(ui_live_tests PROPERTIES TIMEOUT 90 LABELS jack
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORC_MESSAGE_BOXES=stderr")

# The window's menus, keys, text windows, export dialog and help pages.
find_program(ORC_UI_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_executable(ui_menus_tests MenusTest.cpp)
set_target_properties(ui_menus_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_menus_tests PRIVATE orc_ui orc_test_support Qt6::Test)
target_compile_definitions(ui_menus_tests PRIVATE
    ORC_PYTHON3="${ORC_UI_PYTHON3}"
    ORC_SUMMARIZE_MIDI="${PROJECT_SOURCE_DIR}/tests/support/summarize_midi.py"
    ORC_PROGRAM_DIR="$<TARGET_FILE_DIR:orcantalo>")
add_dependencies(ui_menus_tests orc_manual)
add_test(NAME ui_menus_tests COMMAND ui_menus_tests)
set_tests_properties(ui_menus_tests PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The displays' pixels and what the note displays show.
add_executable(ui_displays_tests DisplaysTest.cpp)
set_target_properties(ui_displays_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_displays_tests PRIVATE orc_ui Qt6::Test)
add_test(NAME ui_displays_tests COMMAND ui_displays_tests)
set_tests_properties(ui_displays_tests PROPERTIES TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The whole panel following a melody, with pictures of it for review.
add_executable(ui_panel_pictures_tests PanelPicturesTest.cpp)
set_target_properties(ui_panel_pictures_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_panel_pictures_tests PRIVATE orc_ui orc_audio_file orc_test_support
    Qt6::Test PkgConfig::ENGINE_TEST_SNDFILE)
add_test(NAME ui_panel_pictures_tests COMMAND ui_panel_pictures_tests)
set_tests_properties(ui_panel_pictures_tests PROPERTIES TIMEOUT 90
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORC_PANEL_PICTURES=${CMAKE_CURRENT_BINARY_DIR}/panel-pictures")

# The knobs, levers, switch and octave wheel under mouse, wheel and keys; meters and lamps.
add_executable(ui_controls_tests ControlsTest.cpp)
set_target_properties(ui_controls_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_controls_tests PRIVATE orc_ui orc_test_support Qt6::Test)
add_test(NAME ui_controls_tests COMMAND ui_controls_tests)
set_tests_properties(ui_controls_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORC_PANEL_PICTURES=${CMAKE_CURRENT_BINARY_DIR}/panel-pictures")

# The Preference, Tip of the Day and About dialogs.
add_executable(ui_dialogs_tests DialogsTest.cpp)
set_target_properties(ui_dialogs_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_dialogs_tests PRIVATE orc_ui orc_test_support Qt6::Test)
add_test(NAME ui_dialogs_tests COMMAND ui_dialogs_tests)
set_tests_properties(ui_dialogs_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORC_PANEL_PICTURES=${CMAKE_CURRENT_BINARY_DIR}/panel-pictures")

# The Korean interface, switched while running; under an English and a Korean system locale,
# where the program's own view of the system decides.
add_executable(ui_language_tests LanguageTest.cpp)
set_target_properties(ui_language_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_language_tests PRIVATE orc_ui orc_test_support Qt6::Test)
target_compile_definitions(ui_language_tests PRIVATE
    ORC_TRANSLATIONS_DIR="${ORC_TRANSLATIONS_DIR}")
add_dependencies(ui_language_tests orcantalo_lrelease)
add_test(NAME ui_language_tests COMMAND ui_language_tests)
set_tests_properties(ui_language_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ORC_PANEL_PICTURES=${CMAKE_CURRENT_BINARY_DIR}/panel-pictures")
add_test(NAME ui_language_korean_system_tests COMMAND ui_language_tests)
set_tests_properties(ui_language_korean_system_tests PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=ko_KR.UTF-8;LANG=ko_KR.UTF-8;ORC_PANEL_PICTURES=${CMAKE_CURRENT_BINARY_DIR}/panel-pictures-korean-system")

# Audio files opened in the window, both ways, against orcantalo-convert's take.
add_executable(ui_audio_files_tests AudioFilesTest.cpp)
set_target_properties(ui_audio_files_tests PROPERTIES AUTOMOC ON)
target_link_libraries(ui_audio_files_tests PRIVATE orc_ui orc_test_support Qt6::Test
    PkgConfig::ENGINE_TEST_SNDFILE)
target_compile_definitions(ui_audio_files_tests PRIVATE
    ORC_CONVERT_PATH="$<TARGET_FILE:orcantalo-convert>")
add_dependencies(ui_audio_files_tests orcantalo-convert)
add_test(NAME ui_audio_files_tests COMMAND ui_audio_files_tests)
set_tests_properties(ui_audio_files_tests PROPERTIES TIMEOUT 90 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
