# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
)

# Commands of vaultrix-cli, one file each in app/cli/.
list(APPEND VRX_CLI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cli/KeysCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cli/RecordCommand.cpp
)

# Qt Widgets files of the desktop application.
list(APPEND VRX_GUI_SOURCES
)
