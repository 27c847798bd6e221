// Stands in for the Bible reader in fuzz_bible_client: the file it is asked about says
// what it does. First byte 'C': crash, 'H': hang, 'E': exit with the code in the second
// byte, anything else: exit 0; each after writing the bytes from the third on to stdout.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char action = script.empty() ? '\0' : script[0];
    const int code = script.size() > 1 ? static_cast<unsigned char>(script[1]) : 0;
    if (script.size() > 2)
        std::fwrite(script.data() + 2, 1, script.size() - 2, stdout);
    std::fflush(stdout);
    if (action == 'C')
        std::abort();
    if (action == 'H')
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    return action == 'E' ? code : 0;
}
