# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
)
