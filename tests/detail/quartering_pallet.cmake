erp_add_test(NAME tst_detalhe_quartering_pallet
             SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_quartering_pallet.cpp
             LIBS detail_test_support ON_SERVER)
