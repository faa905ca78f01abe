// The picture tests draw through the GL driver in this process. The driver keeps allocations
// until the process ends and is unloaded before the leak check runs, so their frames cannot
// even be named, let alone suppressed by library: these tests run without the leak check, as
// the GUI tests do. Memory errors are still caught.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif
