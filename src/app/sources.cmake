# Main window, start-up and session of the desktop application (their own blocks, so that
# the other parts of the shell append to the lists below without touching these).
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UserHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp
)
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Icons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainWindowShell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtModalQuestions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserHistoryCombo.cpp
)
# Desktop integration: the menu entry and the application icon.
if(VRX_BUILD_GUI)
    install(FILES ${CMAKE_SOURCE_DIR}/data/vaultrix.desktop DESTINATION share/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/data/vaultrix.svg
            DESTINATION share/icons/hicolor/scalable/apps)
endif()

# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AutoFillFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
)

# Commands of vaultrix-cli, one file each in app/cli/.
list(APPEND VRX_CLI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cli/KeysCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/RecordCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/GenerateCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/KeysParseCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/AccountCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/CliOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/CliSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/PasswordInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/StoreCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/StorePaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/KeysTypeCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/TransferCommands.cpp
)

# Qt Widgets files of the desktop application.
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AboutDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpLauncher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpViewer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CFolderDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OptionsDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserListPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkFolderPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HintDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HotKeyNotifier.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuitSignals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TrayIcon.cpp
)

# The help pages go into bin/help beside the executables of the build, and are installed
# with the program.
file(GLOB_RECURSE VRX_HELP_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/help.stamp
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${CMAKE_BINARY_DIR}/bin/help
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/help.stamp
    DEPENDS ${VRX_HELP_FILES}
    COMMENT "Copying the help pages")
add_custom_target(vrx_help ALL DEPENDS ${CMAKE_BINARY_DIR}/help.stamp)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION share/vaultrix/help)
