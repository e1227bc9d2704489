# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveEntry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Backup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeleteTree.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirListing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntryCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntryMerge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaskPassword.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryZipIo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NameRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NodePath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordFileSync.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TreeScan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Unpack.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Workspace.cpp
)

# Item and group commands (the logic behind the item editor, group dialog, delete and find).
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DeleteCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FindItem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GroupCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemCommands.cpp
)

# Line breaks in item comments (kept beside the item file code, used by it).
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CommentsText.cpp
)

# The item editor and the group dialog (Qt).
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GroupDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemDialog.cpp
)
