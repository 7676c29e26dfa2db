erp_add_test(NAME tst_detalhe_hostil SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_hostil.cpp
             LIBS detail_test_support)
