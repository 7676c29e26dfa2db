erp_add_test(NAME tst_detalhe_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_detalhe_frame.cpp
             LIBS detail_test_support)
