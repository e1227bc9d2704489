# Import of a KeePass XML file against keepassxc-cli importing the same file, and the peak
# memory of large CSV imports.
vrx_add_bench(bench_transfer SOURCES ${CMAKE_CURRENT_LIST_DIR}/TransferBench.cpp)
target_compile_definitions(bench_transfer PRIVATE VRX_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(bench_transfer vaultrix-cli)
