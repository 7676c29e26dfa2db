erp_add_test(NAME tst_detalhe_labels_entry
             SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_labels_entry.cpp LIBS detail_test_support ON_SERVER)
