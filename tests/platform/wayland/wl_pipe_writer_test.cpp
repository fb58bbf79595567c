// The clipboard's sends to other clients through their pipes: a text far larger than a pipe
// holds goes out whole over several turns of the event loop's wait, without ever blocking; a
// reader that closes its end, or that takes nothing for the stall limit, is dropped with its
// share of the text; several readers at once each get the whole text.
#include "backends/wayland/wl_pipe_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using plat::wl::PipeWriter;

uint32_t g_now = 1000;  // the writer's clock, moved by the tests

uint32_t test_clock() {
    return g_now;
}

std::shared_ptr<const std::string> big_text() {
    std::string text(1 << 20, 'x');
    for (size_t i = 0; i < text.size(); i += 4093)
        text[i] = static_cast<char>('a' + i % 26);  // a part out of place shows
    return std::make_shared<const std::string>(std::move(text));
}

// A client's end of the pipe it gave: what it read, whether the writer's end closed.
struct Reader {
    int fd = -1;
    std::string received;
    bool ended = false;

    // The write end, as the compositor hands it to the program.
    int open() {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        fd = fds[0];
        return fds[1];
    }
    ~Reader() { close_end(); }
    void close_end() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    // Reads at most `limit` bytes of what is there.
    void take(size_t limit) {
        char chunk[4096];
        while (fd >= 0 && limit > 0 && !ended) {
            const ssize_t n = read(fd, chunk, std::min(sizeof chunk, limit));
            if (n < 0) return;  // nothing there now
            ended = n == 0;
            received.append(chunk, static_cast<size_t>(n));
            limit -= static_cast<size_t>(n);
        }
    }
};

// One turn of the event loop's wait over the writer's pipes, as Backend::wait_for does it.
void turn(PipeWriter& writer) {
    std::vector<pollfd> fds;
    int timeout = 0;
    writer.prepare(fds, timeout);
    poll(fds.data(), fds.size(), 0);
    writer.dispatch(fds);
}

class PipeWriterTest : public ::testing::Test {
protected:
    // Were the signal left to its default, a write to a closed pipe would end the test run.
    void SetUp() override { previous_ = std::signal(SIGPIPE, SIG_DFL); }
    void TearDown() override { std::signal(SIGPIPE, previous_); }

    void (*previous_)(int) = nullptr;
};

enum class Behaviour { ReadsAll, ClosesEarly, NeverReads };

struct Case {
    const char* name;
    Behaviour behaviour;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class PipeReaderTest : public PipeWriterTest, public ::testing::WithParamInterface<Case> {};

// Whatever the reader does, the pipe is closed in the end and the text is let go; only a reader
// that reads gets it, whole.
TEST_P(PipeReaderTest, EveryPipeEndsAndLetsTheTextGo) {
    auto text = big_text();
    const std::weak_ptr<const std::string> held = text;
    const std::string expected = *text;
    PipeWriter writer(test_clock, nullptr);
    Reader reader;
    writer.send(reader.open(), std::move(text));
    ASSERT_EQ(writer.open_pipes(), 1u) << "a megabyte fits no pipe at once";
    const Behaviour how = GetParam().behaviour;
    for (int turns = 0; turns < 10000 && writer.open_pipes() > 0; ++turns) {
        if (how == Behaviour::ReadsAll) reader.take(20000);
        if (how == Behaviour::ClosesEarly && turns == 3) reader.close_end();
        if (how == Behaviour::NeverReads) g_now += 1000;
        turn(writer);
    }
    EXPECT_EQ(writer.open_pipes(), 0u);
    EXPECT_TRUE(held.expired()) << "the text stayed after the last pipe closed";
    if (how == Behaviour::ReadsAll) {
        reader.take(expected.size() + 1);
        EXPECT_TRUE(reader.ended);
        EXPECT_EQ(reader.received.size(), expected.size());
        EXPECT_TRUE(reader.received == expected);
    }
    if (how == Behaviour::NeverReads) {
        reader.take(expected.size() + 1);
        EXPECT_TRUE(reader.ended) << "the writer's end stayed open";
        EXPECT_LT(reader.received.size(), expected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, PipeReaderTest,
                         ::testing::Values(Case{"ReadsAll", Behaviour::ReadsAll},
                                           Case{"ClosesEarly", Behaviour::ClosesEarly},
                                           Case{"NeverReads", Behaviour::NeverReads}),
                         [](const auto& p) { return std::string(p.param.name); });

// The wait wakes in time to drop a pipe that stalls.
TEST_F(PipeWriterTest, WaitEndsByTheStallLimit) {
    PipeWriter writer(test_clock, nullptr);
    Reader reader;
    writer.send(reader.open(), big_text());
    g_now += 2500;
    std::vector<pollfd> fds;
    int timeout = -1;
    writer.prepare(fds, timeout);
    ASSERT_EQ(fds.size(), 1u);
    EXPECT_EQ(fds[0].events, POLLOUT);
    EXPECT_EQ(timeout, PipeWriter::kStallLimitMs - 2500);
    g_now += PipeWriter::kStallLimitMs;
    writer.dispatch(fds);
    EXPECT_EQ(writer.open_pipes(), 0u);
}

// One reader that never reads holds up neither the others nor the texts they get.
TEST_F(PipeWriterTest, SeveralReadersAtOnceEachGetTheWholeText) {
    const auto text = big_text();
    PipeWriter writer(test_clock, nullptr);
    Reader stuck, readers[2];
    writer.send(stuck.open(), text);
    for (Reader& r : readers)
        writer.send(r.open(), text);
    for (int turns = 0; turns < 10000 && !(readers[0].ended && readers[1].ended); ++turns) {
        for (Reader& r : readers)
            r.take(30000);
        turn(writer);
    }
    for (const Reader& r : readers)
        EXPECT_TRUE(r.received == *text) << r.received.size() << " bytes of " << text->size();
    EXPECT_EQ(writer.open_pipes(), 1u) << "the reader that never read is still served";
}

// A small text goes at once and leaves nothing open.
TEST_F(PipeWriterTest, SmallTextGoesAtOnce) {
    PipeWriter writer(test_clock, nullptr);
    Reader reader;
    writer.send(reader.open(), std::make_shared<const std::string>("236"));
    EXPECT_EQ(writer.open_pipes(), 0u);
    reader.take(100);
    EXPECT_EQ(reader.received, "236");
    EXPECT_TRUE(reader.ended);
}

}  // namespace
