// The check that keeps the program off an X server that never answers.
#include "x_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <chrono>
#include <memory>
#include <string>

#include "listener.h"

namespace {

TEST(XServer, PlaceOfADisplayNameIsItsHostAndNumber) {
    const struct {
        const char* display;
        const char* host;
        int number;
    } cases[] = {
        {":0", "", 0},
        {":1.0", "", 1},
        {"unix:12.3", "", 12},
        {"unix/:4", "", 4},
        {"localhost:10.0", "localhost", 10},
        {"tcp/example.org:2", "example.org", 2},
        {"host::0", "", -1},                      // DECnet
        {"/tmp/launch-x/org.x:0", "", -1},        // a socket's path
        {":x", "", -1},
        {"example.org", "", -1},
        {"", "", -1},
    };
    for (const auto& c : cases) {
        const x_server::place place = x_server::place_of(c.display);
        EXPECT_EQ(place.number, c.number) << c.display;
        if (c.number >= 0) {
            EXPECT_EQ(place.host, c.host) << c.display;
        }
    }
}

// An authority file, as xauth writes it, with one cookie for this
// machine's display of the number; XAUTHORITY names it while it lives.
class Authority {
public:
    Authority(int number, const std::string& cookie) {
        char name[] = "/tmp/x-server-test-XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        std::string entry("\x01\x00", 2);  // FamilyLocal, most significant byte first
        for (const std::string& field : {std::string(host), std::to_string(number), std::string("MIT-MAGIC-COOKIE-1"),
                                         cookie}) {
            entry += static_cast<char>(field.size() >> 8);
            entry += static_cast<char>(field.size() & 0xFF);
            entry += field;
        }
        if (fd >= 0) {
            write(fd, entry.data(), entry.size());
            close(fd);
        }
        setenv("XAUTHORITY", path_.c_str(), 1);
    }
    ~Authority() {
        unsetenv("XAUTHORITY");
        unlink(path_.c_str());
    }

private:
    std::string path_;
};

TEST(XServer, FirstWordsCarryTheCookieXlibWouldSend) {
    const std::string cookie("\x10\x00\xff-zorvanta-cookie", 19);
    const Authority authority(5001, cookie);
    const std::string header("l\0\x0b\0\0\0\x12\0\x13\0\0\0", 12);
    EXPECT_EQ(x_server::first_words(5001),
              header + "MIT-MAGIC-COOKIE-1" + std::string(2, '\0') + cookie + std::string(1, '\0'));
    EXPECT_EQ(x_server::first_words(5002), std::string("l\0\x0b\0\0\0\0\0\0\0\0\0", 12))
        << "no cookie for another display";
}

// A server at a display number of its own (far above those X servers
// take), on this machine's abstract socket or at the loopback's TCP port,
// as the display name that reaches it.
struct server {
    std::unique_ptr<Listener> listener;
    std::string display;
};

server local_server(const char* reply) {
    for (int number = 5000; number < 5100; ++number) {
        auto listener = std::make_unique<Listener>(reply, "@/tmp/.X11-unix/X" + std::to_string(number));
        if (listener->bound()) return {std::move(listener), ":" + std::to_string(number)};
    }
    return {};
}

server tcp_server(const char* reply) {
    for (int number = 5000; number < 5100; ++number) {
        auto listener = std::make_unique<Listener>(reply, 6000 + number);
        if (listener->bound()) return {std::move(listener), "127.0.0.1:" + std::to_string(number)};
    }
    return {};
}

TEST(XServer, AServerThatTakesTheConnectionAndSaysNothingDoesNotAnswer) {
    for (server (*serve)(const char*) : {local_server, tcp_server}) {
        const server silent = serve(nullptr);
        ASSERT_TRUE(silent.listener) << "no free display number from 5000";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(x_server::answers(silent.display, 200)) << silent.display;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << silent.display;
    }
}

TEST(XServer, AServerThatRepliesOrIsNotThereAnswers) {
    for (server (*serve)(const char*) : {local_server, tcp_server}) {
        // The first byte of a server's acceptance of the connection.
        std::string display;
        {
            const server replying = serve("\x01");
            ASSERT_TRUE(replying.listener) << "no free display number from 5000";
            EXPECT_TRUE(x_server::answers(replying.display, 2000)) << replying.display;
            display = replying.display;
        }
        // Nothing there now: Xlib fails at once, nothing to wait for.
        EXPECT_TRUE(x_server::answers(display, 200)) << display;
    }
}

}  // namespace
