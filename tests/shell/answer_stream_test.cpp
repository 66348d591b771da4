/*
 * Reads a text of over 5 MiB back through the answer stream, once with blocking reads and once
 * with asynchronous reads from a GLib main loop, and compares every byte. In the second way each
 * finished read starts the next, until an end or an error stops the loop.
 */
#include "shell/gtk/answer_stream.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmo::gtk {
namespace {

// Several release steps and a tail that ends inside a page.
std::string patternedText() {
  std::string text(5 * 1024 * 1024 + 123, '\0');
  // The pattern repeats every 89 bytes, and 4096 leaves 2 when divided by 89, so text shifted by
  // one such page would not match.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('!' + (i * 7919) % 89);
  return text;
}

constexpr gsize kChunk = 8191;  // odd, so reads straddle page edges

std::string readSynchronously(GInputStream* stream) {
  std::string got;
  char buffer[kChunk];
  gssize n = 0;
  while ((n = g_input_stream_read(stream, buffer, kChunk, nullptr, nullptr)) > 0) got.append(buffer, n);
  EXPECT_EQ(n, 0);
  return got;
}

// The loop's callbacks share this state. It must stay in place while a read is pending, because
// GLib writes into `buffer`.
struct MainLoopReading {
  GMainLoop* loop;
  char buffer[kChunk];
  std::string got;
};

void readNextChunk(GInputStream* stream, MainLoopReading* reading);

void onChunkRead(GObject* source, GAsyncResult* result, gpointer data) {
  auto* reading = static_cast<MainLoopReading*>(data);
  const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  // An error ends the loop just like the end of the stream; the missing bytes then fail the
  // comparison.
  if (n <= 0) {
    g_main_loop_quit(reading->loop);
    return;
  }
  reading->got.append(reading->buffer, n);
  readNextChunk(G_INPUT_STREAM(source), reading);
}

void readNextChunk(GInputStream* stream, MainLoopReading* reading) {
  g_input_stream_read_async(stream, reading->buffer, kChunk, G_PRIORITY_DEFAULT, nullptr, onChunkRead,
                            reading);
}

// As WebKit reads it: asynchronously, from the main loop.
std::string readFromMainLoop(GInputStream* stream) {
  MainLoopReading reading{g_main_loop_new(nullptr, FALSE), {}, {}};
  readNextChunk(stream, &reading);
  g_main_loop_run(reading.loop);
  g_main_loop_unref(reading.loop);
  return reading.got;
}

TEST(AnswerStream, EveryByteArrivesWhileReadPagesAreGivenBack) {
  const std::string text = patternedText();
  for (auto read : {readSynchronously, readFromMainLoop}) {
    GInputStream* stream = newAnswerStream(text);
    const std::string got = read(stream);
    EXPECT_EQ(got.size(), text.size());
    // EXPECT_TRUE keeps a mismatch from printing both texts.
    EXPECT_TRUE(got == text);
    EXPECT_TRUE(g_input_stream_close(stream, nullptr, nullptr));
    g_object_unref(stream);
  }
}

}  // namespace
}  // namespace velmo::gtk
