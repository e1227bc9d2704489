vrx_add_fuzzer(fuzz_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/IniFuzzer.cpp LIBS vrx_core)
