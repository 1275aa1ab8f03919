# Renderer benchmark: CPU time per frame for 2,000 mesh renderers and a HUD of
# overlay quads, null backend and (under a display) the GL backend.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp)
rw_link_whole(bench_render rw_ui rw_render rw_core)
target_link_libraries(bench_render PRIVATE benchmark::benchmark)
add_test(NAME bench_render_smoke COMMAND bench_render --benchmark_min_time=0.01 --benchmark_filter=Null)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME bench_render_gl_smoke
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:bench_render> --benchmark_min_time=0.01 --benchmark_filter=GL)
  rw_window_test(bench_render_gl_smoke)
endif()
