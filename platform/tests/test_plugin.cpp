// The plug-in the dynamic-library tests load: one exported function.
extern "C" __attribute__((visibility("default"))) int plat_test_answer() { return 42; }
