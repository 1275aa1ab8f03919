# The City benchmark: load time of the game into the City (headless and, under
# a display, windowed) and CPU per frame with the player's car driving.
add_executable(bench_city ${CMAKE_CURRENT_LIST_DIR}/city_bench.cpp)
rw_link_whole(bench_city roadwend_game roadwend_vehicle rw_ui rw_audio rw_input rw_render rw_physics rw_core)
target_link_libraries(bench_city PRIVATE benchmark::benchmark)
target_compile_definitions(bench_city PRIVATE ROADWEND_GAME="$<TARGET_FILE:roadwend>"
  ROADWEND_BENCH_DATA="${CMAKE_BINARY_DIR}/test-data/bench-city")
add_dependencies(bench_city roadwend)
add_test(NAME bench_city_smoke COMMAND bench_city --benchmark_filter=Headless)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME bench_city_window_smoke
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:bench_city> --benchmark_filter=Windowed)
  rw_window_test(bench_city_window_smoke)
endif()
