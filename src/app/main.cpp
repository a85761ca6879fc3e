/*
 * Hands the whole run to hf::runApp.
 */
#include "app/App.h"

// The returned value becomes the process's exit status.
int main(int argc, char** argv) { return hf::runApp(argc, argv); }
