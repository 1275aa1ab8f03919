# Physics benchmark: our wheel collider cars against Bullet's raycast vehicle.
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
rw_link_whole(bench_physics rw_physics rw_core)
target_include_directories(bench_physics SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bench_physics PRIVATE benchmark::benchmark PkgConfig::BULLET)
add_test(NAME bench_physics_smoke COMMAND bench_physics --benchmark_min_time=0.01)
