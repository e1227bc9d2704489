vrx_add_fuzzer(fuzz_keytext SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyTextFuzzer.cpp
               LIBS vrx_core vrx_test_support)
