// Waits a minute and exits, so that a test has a process to find and end.
#include <windows.h>

int main() {
    Sleep(60000);
    return 0;
}
