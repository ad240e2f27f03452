/* Preloaded into the sanitizer job's tests: dlclose does nothing, so a library unloaded at exit
   (Mesa's software GL driver) still holds what it never freed, and LeakSanitizer can name it
   instead of reporting the driver's allocations as leaks of an unknown module. */
#include <dlfcn.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
