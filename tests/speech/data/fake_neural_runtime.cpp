// Stands in for the neural voice runtime in the tests: a library of the right
// name that says it is another version, which the program must refuse.
extern "C" __attribute__((visibility("default"))) const char* SherpaOnnxGetVersionStr()
{
    return "1.12.0";
}
