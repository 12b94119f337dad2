# The desktop program: the skinned controls, the panel widget, the main window and the shell.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network)

# orc_ui: everything of the program but main(), for the program and its tests.
add_library(orc_ui STATIC
    AboutDialog.cpp
    AutoCompleteCombo.cpp
    CommandMenus.cpp
    DialogUnits.cpp
    DigitReadout.cpp
    EffectMeter.cpp
    FrequencyReadout.cpp
    InputLevelLever.cpp
    KeyboardStrip.cpp
    KnobDrag.cpp
    Languages.cpp
    LedIndicator.cpp
    LevelMeter.cpp
    MainFrame.cpp
    MainPanelWidget.cpp
    MessageBoxes.cpp
    MixerSelectWindow.cpp
    NoisePrintLed.cpp
    NoteFacts.cpp
    NoteNameDisplay.cpp
    NoteRangeBar.cpp
    NoteRangeLever.cpp
    OctaveDigit.cpp
    OctaveWheel.cpp
    OnsetKnob.cpp
    OttavaMark.cpp
    PowerSwitch.cpp
    PreferenceDialog.cpp
    PresetManagementDialog.cpp
    PresetRenameDialog.cpp
    QuitOnSignals.cpp
    ScopeDisplay.cpp
    SingleInstance.cpp
    SkinButton.cpp
    SkinControl.cpp
    StaffNote.cpp
    TextWindow.cpp
    TipDialog.cpp
    VolumeLever.cpp
    WheelNotches.cpp
    ZoomKnob.cpp
)
set_target_properties(orc_ui PROPERTIES AUTOMOC ON)
target_include_directories(orc_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orc_ui PUBLIC orc_panel orc_ui_pictures Qt6::Widgets Qt6::Network
    orc_messages orc_version)

add_executable(orcantalo main.cpp)
target_link_libraries(orcantalo PRIVATE orc_ui)

# The Korean texts: compiled into translations/ beside the program, where it looks first, and
# installed in share/orcantalo/translations.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(ORC_TS_FILES ${PROJECT_SOURCE_DIR}/translations/orcantalo_ko.ts)
set(ORC_TRANSLATIONS_DIR ${CMAKE_CURRENT_BINARY_DIR}/translations CACHE INTERNAL
    "Where the build puts the program's compiled translations")
set_source_files_properties(${ORC_TS_FILES} PROPERTIES OUTPUT_LOCATION ${ORC_TRANSLATIONS_DIR})
qt_add_lrelease(orcantalo TS_FILES ${ORC_TS_FILES} QM_FILES_OUTPUT_VARIABLE ORC_QM_FILES)

# The manual: beside the program in a build, where F1 finds it, and in share/orcantalo/manual of
# an installation.
file(GLOB ORC_MANUAL_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/manual/*)
set(ORC_MANUAL_COPIES)
foreach(source IN LISTS ORC_MANUAL_FILES)
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/manual/${name})
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
        DEPENDS ${source})
    list(APPEND ORC_MANUAL_COPIES ${copy})
endforeach()
add_custom_target(orc_manual ALL DEPENDS ${ORC_MANUAL_COPIES})
add_dependencies(orcantalo orc_manual)

include(GNUInstallDirs)
install(TARGETS orcantalo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORC_MANUAL_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/orcantalo/manual)
install(FILES ${ORC_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/orcantalo/translations)
# The icon in every size the generator draws, and the desktop menu entry that names it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/orcantalo.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
