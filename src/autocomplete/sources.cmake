# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AutoCompleteSequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyNameTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyStrokeSender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyTextParser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowFinder.cpp
)

# Qt Widgets dialogs of this subsystem.
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CAutoCompleteSequenceDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSelectItemDlg.cpp
)
