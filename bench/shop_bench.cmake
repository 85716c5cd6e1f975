# The shop's refresh in the real game scene, which the flows' in-process fixture builds.
if(TARGET motoflip_game_flow)
    motoflip_add_bench(shop_bench shop_bench.cpp)
    target_link_libraries(shop_bench PRIVATE motoflip_game_flow)
endif()
