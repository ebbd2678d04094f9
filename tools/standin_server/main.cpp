// orvandel-standin-server: a stand-in for the game server on this machine, for scripts/run
// and the end-to-end tests. Prints "listening on <url>" once it accepts connections.

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "GameServer.h"
#include "HttpFront.h"
#include "LoopbackCertificates.h"

namespace {

const char* const kUsage =
    "usage: orvandel-standin-server [options]\n"
    "  --data DIR     where the accounts are kept (accounts.sqlite3); default\n"
    "                 $XDG_DATA_HOME/orvandel-standin\n"
    "  --host ADDR    address to listen on; default 127.0.0.1\n"
    "  --port N       port to listen on, 0 for any free one; default 8080\n"
    "  --tls DIR      serve HTTPS with DIR/server.pem and DIR/server-key.pem, made on first\n"
    "                 use with their authority DIR/ca.pem (give it to the game's --ca-file)\n"
    "  --help         this text\n";

// A path counts as present whenever stat succeeds on it, so an existing folder of that name also
// counts.
bool fileExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Creates each prefix in turn with mode 0700, for example "/a/b" makes "/a/" and then "/a/b/",
// accepting ones that already exist; an empty path returns true without creating anything.
bool makeFolder(const std::string& path)
{
    std::string partial;
    std::stringstream parts(path);
    std::string piece;
    if (!path.empty() && path[0] == '/')
        partial = "/";
    while (std::getline(parts, piece, '/')) {
        // Doubled or trailing slashes yield empty pieces, which add nothing to the prefix.
        if (piece.empty())
            continue;
        partial += piece + "/";
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The stream is checked only after close, so a failed open or write returns false before chmod
// runs.
bool writeFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return out && ::chmod(path.c_str(), mode) == 0;
}

// Empty variables are treated like unset ones; with neither set, the folder is relative to the
// working directory.
std::string defaultDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/orvandel-standin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/orvandel-standin";
    return "orvandel-standin";
}

} // namespace

int main(int argc, char** argv)
{
    std::string dataFolder = defaultDataFolder();
    std::string host = "127.0.0.1";
    std::string tlsFolder;
    int port = 8080;
    // An option given last without its value falls through to the unknown-option branch; repeated
    // options keep the last value. Usage errors exit with 2, runtime failures with 1.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (option == "--data" && hasValue) {
            dataFolder = argv[++i];
        } else if (option == "--host" && hasValue) {
            host = argv[++i];
        } else if (option == "--port" && hasValue) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            // end must reach the terminating character, so trailing text such as "80x" is refused,
            // and the range check keeps the value a valid port.
            if (!end || *end || value < 0 || value > 65535) {
                std::cerr << "orvandel-standin-server: --port takes 0 to 65535\n";
                return 2;
            }
            port = static_cast<int>(value);
        } else if (option == "--tls" && hasValue) {
            tlsFolder = argv[++i];
        } else {
            std::cerr << "orvandel-standin-server: unknown option " << option << "\n" << kUsage;
            return 2;
        }
    }

    // The folder must exist before the database file inside it can be opened.
    if (!makeFolder(dataFolder)) {
        std::cerr << "orvandel-standin-server: cannot make " << dataFolder << "\n";
        return 1;
    }
    standin::GameServer game;
    standin::GameServer::Options options;
    options.databasePath = dataFolder + "/accounts.sqlite3";
    std::string error;
    if (!game.open(options, error)) {
        std::cerr << "orvandel-standin-server: " << options.databasePath << ": " << error << "\n";
        return 1;
    }

    standin::HttpFront front(game);
    if (!tlsFolder.empty()) {
        const std::string certificate = tlsFolder + "/server.pem", key = tlsFolder + "/server-key.pem";
        // If either file is missing, all three files are written again from one fresh set; the key
        // alone gets 0600.
        if (!fileExists(certificate) || !fileExists(key)) {
            const loopbacktls::Certificates made = loopbacktls::make({"localhost"}, true, 365);
            if (!makeFolder(tlsFolder) || !writeFile(tlsFolder + "/ca.pem", made.caPem, 0644) ||
                !writeFile(certificate, made.certificatePem, 0644) || !writeFile(key, made.keyPem, 0600)) {
                std::cerr << "orvandel-standin-server: cannot write the certificates to " << tlsFolder << "\n";
                return 1;
            }
        }
        if (!front.useTls(certificate, key)) {
            std::cerr << "orvandel-standin-server: " << certificate << " or " << key << " was refused\n";
            return 1;
        }
    }
    // Binding before the banner means the printed address is one that already accepts connections.
    if (!front.bind(host, port, error)) {
        std::cerr << "orvandel-standin-server: " << error << "\n";
        return 1;
    }

    // Interrupts end the serving loop from a thread of their own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking SIGINT and SIGTERM before the stopper thread starts means it inherits the mask, so
    // sigwait receives them instead of the default termination.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread stopper([&] {
        int signal = 0;
        // Only the first of the two signals is waited for; front.stop then makes run return below.
        sigwait(&stopSignals, &signal);
        front.stop();
    });
    stopper.detach();

    // std::endl flushes, so a script waiting for this line on a pipe sees it at once.
    std::cout << "orvandel-standin-server: listening on " << front.baseUrl() << std::endl;
    if (front.tls())
        std::cout << "orvandel-standin-server: authority " << tlsFolder << "/ca.pem" << std::endl;
    const bool served = front.run();
    std::cout << "orvandel-standin-server: stopped" << std::endl;
    // The exit status is 0 only when run reports success.
    return served ? 0 : 1;
}
