vrx_add_fuzzer(fuzz_template SOURCES ${CMAKE_CURRENT_LIST_DIR}/TemplateFuzzer.cpp
               LIBS vrx_core vrx_test_support)
