# Start of the desktop application up to its main window, against a minimal Qt Widgets
# program (bench/bench_app.sh runs it on a private display).
if(TARGET vaultrix)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_executable(bench_minimal_qt_app ${CMAKE_CURRENT_LIST_DIR}/MinimalQtApp.cpp)
    target_link_libraries(bench_minimal_qt_app PRIVATE Qt6::Widgets)
    set_target_properties(bench_minimal_qt_app PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-helpers)
    vrx_add_bench(bench_app SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppStartBench.cpp)
    target_compile_definitions(bench_app PRIVATE
        VRX_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
        VRX_BENCH_DIR="${CMAKE_BINARY_DIR}/bench-helpers")
    add_dependencies(bench_app bench_minimal_qt_app vaultrix)
endif()
