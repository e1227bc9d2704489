# Typing through the X11 backend with and without the target check (needs a display:
# bench/bench_x11_typing.sh starts one).
vrx_add_bench(bench_x11_typing SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11TypingBench.cpp
              LIBS vrx_core vrx_x11)
