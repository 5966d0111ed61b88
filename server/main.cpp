// kvanta-catalog: the catalogue of scenarios and play systems that the program's online panel
// and systems tab talk to.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <thread>

#include "server/catalogserver.h"
#include "server/demoseed.h"
#include "server/openstorage.h"

namespace {

void usage(std::FILE* out)
{
    std::fputs("usage: kvanta-catalog [--db FILE|URL] [--listen HOST:PORT] [--app-version VERSION [--app-url URL] [--app-notes TEXT]] [--seed-demo]\n"
               "                      [--threads N] [--per-address N] [--header-timeout S] [--request-timeout S]\n"
               "                      [--idle-timeout S] [--max-connections N] [--writes-per-hour N]\n"
               "                      [--page-size N] [--page-kb N]\n"
               "  --db FILE            the SQLite database, created when missing (default kvanta-catalog.db)\n"
               "  --db URL             a PostgreSQL database, postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME,\n"
               "                       which several servers may share\n"
               "  --listen HOST:PORT   the address to serve (default 127.0.0.1:8088)\n"
               "  --app-version V      the newest program version announced to the update check\n"
               "  --app-url URL        where that version can be downloaded\n"
               "  --app-notes TEXT     what changed in it\n"
               "  --seed-demo          put a few scenarios and systems into an empty catalogue\n"
               "  --threads N          event loops serving the connections (default 4)\n"
               "  --per-address N      connections at once from one address (default 64)\n"
               "  --header-timeout S   seconds from connecting to the last header line (default 10)\n"
               "  --request-timeout S  seconds from connecting to the last byte of the body (default 60)\n"
               "  --idle-timeout S     seconds a connection may neither send nor read (default 30)\n"
               "  --max-connections N  connections at once in all (default 10000)\n"
               "  --writes-per-hour N  publications, changes and ratings per address and hour (default 600,\n"
               "                       of which up to a fifth at once)\n"
               "  --page-size N        most entries of one list answer (default 1000)\n"
               "  --page-kb N          KiB of titles, descriptions and links after which a list answer ends\n"
               "                       early (default 1024)\n",
               out);
}

// A whole positive number of at most `max`, or 0.
unsigned positive(const char* text, unsigned max)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    return end && *end == '\0' && text[0] != '-' && v >= 1 && v <= max ? static_cast<unsigned>(v) : 0u;
}

} // namespace

int main(int argc, char** argv)
{
    std::string db = "kvanta-catalog.db";
    std::string listen = "127.0.0.1:8088";
    kv::server::TVersionInfo version;
    bool seed = false;
    kv::server::TServerLimits limits;
    unsigned pageSize = kv::server::DefaultPageSize;
    unsigned pageKb = kv::server::DefaultPageBytes / 1024;
    // The numeric options: name, where the value goes, its largest value.
    const struct {
        const char* Name;
        unsigned* Value;
        unsigned Max;
    } numbers[] = {
        {"--threads", &limits.Threads, 64},
        {"--per-address", &limits.ConnectionsPerAddress, 100000},
        {"--header-timeout", &limits.HeaderSeconds, 3600},
        {"--request-timeout", &limits.RequestSeconds, 3600},
        {"--idle-timeout", &limits.IdleSeconds, 3600},
        {"--max-connections", &limits.MaxConnections, 1000000},
        {"--writes-per-hour", &limits.WritesPerHour, 1000000},
        {"--page-size", &pageSize, 100000},
        {"--page-kb", &pageKb, 1u << 20},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--db" && hasValue) {
            db = argv[++i];
        } else if (a == "--listen" && hasValue) {
            listen = argv[++i];
        } else if (a == "--app-version" && hasValue) {
            version.Version = argv[++i];
        } else if (a == "--seed-demo") {
            seed = true;
        } else if (a == "--app-url" && hasValue) {
            version.Url = argv[++i];
        } else if (a == "--app-notes" && hasValue) {
            version.Notes = argv[++i];
        } else if (const auto* n = std::find_if(std::begin(numbers), std::end(numbers),
                                                [&](const auto& o) { return a == o.Name; });
                   n != std::end(numbers) && hasValue && positive(argv[i + 1], n->Max) > 0) {
            *n->Value = positive(argv[++i], n->Max);
            if (n->Value == &limits.WritesPerHour) limits.WriteBurst = std::max(1u, limits.WritesPerHour / 5);
        } else {
            std::fprintf(stderr, "kvanta-catalog: unknown or incomplete option %s\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    const std::size_t colon = listen.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        try {
            port = std::stoi(listen.substr(colon + 1));
        } catch (const std::exception&) {
            port = -1;
        }
    }
    if (colon == std::string::npos || colon == 0 || port < 0 || port > 65535) {
        std::fprintf(stderr, "kvanta-catalog: --listen wants HOST:PORT, got %s\n", listen.c_str());
        return 2;
    }
    const std::string host = listen.substr(0, colon);

    // SIGTERM and SIGINT are taken by a thread of their own (sigwait), so stopping the server
    // happens outside a signal handler; every other thread inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const auto opened = kv::server::OpenCatalogStorage(db);
        kv::server::TCatalogStorage& storage = *opened;
        if (seed && kv::server::SeedDemoCatalogue(storage, std::time(nullptr)))
            std::fprintf(stderr, "kvanta-catalog: the empty catalogue got its demo entries\n");
        kv::server::TCatalogService service(storage, nullptr, version, pageSize, std::int64_t{pageKb} * 1024);
        kv::server::TCatalogServer server(service, limits);
        const int bound = server.Bind(host, port);
        std::fprintf(stderr, "kvanta-catalog: serving %s on %s:%d\n", kv::server::DatabaseForLog(db).c_str(), host.c_str(), bound);
        std::thread stopper([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            std::fprintf(stderr, "kvanta-catalog: %s, stopping\n", sig == SIGTERM ? "SIGTERM" : "SIGINT");
            server.Stop();
        });
        server.Run();
        // The loop can also end on its own (a socket failure): wake the waiting thread.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kvanta-catalog: %s\n", e.what());
        return 1;
    }
    std::fputs("kvanta-catalog: stopped\n", stderr);
    return 0;
}
