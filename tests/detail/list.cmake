erp_add_test(NAME tst_detalhe_list SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_detalhe_list.cpp
             LIBS detail_test_support ON_SERVER)
