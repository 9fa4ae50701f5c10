// The browser engine's own library frees some of its objects through a base
// type of another size (inside its page teardown, not in our code). The
// address sanitizer would stop every browser test there, so that one check is
// off for every test program (the pages open the import browser too); every
// other check stays on. Without the sanitizer
// nothing calls this.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
