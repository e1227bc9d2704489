# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PasswordGenerator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SecureRandom.cpp
)

# Qt Widgets dialogs of this subsystem.
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CRandomPasswordDlg.cpp
)
