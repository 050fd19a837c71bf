// The check that keeps SDL off a session bus that never answers.
#include "session_bus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "listener.h"

namespace {

TEST(SessionBus, SocketOfAnAddressIsItsFirstUnixPathOrAbstractName) {
    const struct {
        const char* address;
        const char* socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-Xq3,guid=8a1c", "@/tmp/dbus-Xq3"},
        {"unix:guid=8a1c,path=/tmp/a%20b%2c", "/tmp/a b,"},
        {"unix:path=/first;unix:path=/second", "/first"},
        {"tcp:host=localhost,port=4000;unix:path=/second", ""},
        {"unix:tmpdir=/tmp", ""},
        {"disabled:", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(session_bus::socket_of(c.address), c.socket) << c.address;
}

// A folder of its own for a test's socket, removed after.
class Folder {
public:
    Folder() {
        char name[] = "/tmp/session-bus-test-XXXXXX";
        name_ = mkdtemp(name);
    }
    ~Folder() { rmdir(name_.c_str()); }
    std::string socket() const { return name_ + "/bus"; }

private:
    std::string name_;
};

TEST(SessionBus, ABusThatTakesTheConnectionAndSaysNothingDoesNotAnswer) {
    const Folder folder;
    const Listener silent(nullptr, folder.socket());
    ASSERT_TRUE(silent.bound());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session_bus::answers(folder.socket(), 200));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SessionBus, ABusThatRepliesOrRefusesAnswers) {
    const Folder folder;
    const Listener replying("REJECTED EXTERNAL\r\n", folder.socket());
    ASSERT_TRUE(replying.bound());
    EXPECT_TRUE(session_bus::answers(folder.socket(), 2000));
    // No socket there: libdbus fails at once, nothing to wait for.
    EXPECT_TRUE(session_bus::answers("/nonexistent/bus", 200));
}

}  // namespace
