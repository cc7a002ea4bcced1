// The settings tests' temporary configuration and modal-box answerer, built once more here.
#include "settings/support/modal_answerer.cpp"
#include "settings/support/temp_config.cpp"
