#include "shell/gtk/answer_stream.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/large_buffer.hpp"

namespace {

struct AnswerStream {
  GInputStream parent;
  std::string* text;     // owned; nullptr once closed
  std::size_t position;  // bytes read so far
  std::size_t released;  // bytes from the start whose pages went back to the system
};

struct AnswerStreamClass {
  GInputStreamClass parent;
};

void answer_stream_pollable_init(GPollableInputStreamInterface* iface);

G_DEFINE_TYPE_WITH_CODE(AnswerStream, answer_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_POLLABLE_INPUT_STREAM, answer_stream_pollable_init))

AnswerStream* asAnswerStream(gpointer stream) { return reinterpret_cast<AnswerStream*>(stream); }

// Releasing in steps of this size keeps the system calls few.
constexpr std::size_t kReleaseStep = 1024 * 1024;

// Hands back the whole pages that lie inside the text and before the read
// position. Nothing reads them again before the string is freed.
void releaseReadPages(AnswerStream* self) {
  const char* text = self->text->data();
  const velmo::PageSpan pages = velmo::wholePagesWithin(text + self->released, text + self->position);
  if (pages.length < kReleaseStep) return;
  madvise(pages.start, pages.length, MADV_DONTNEED);
  self->released = static_cast<std::size_t>(pages.start + pages.length - text);
}

// GInputStream refuses reads after close itself, so the text is there.
gssize answerStreamRead(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  AnswerStream* self = asAnswerStream(stream);
  const std::size_t taken = std::min(count, self->text->size() - self->position);
  std::memcpy(buffer, self->text->data() + self->position, taken);
  self->position += taken;
  releaseReadPages(self);
  return static_cast<gssize>(taken);
}

gboolean answerStreamClose(GInputStream* stream, GCancellable*, GError**) {
  AnswerStream* self = asAnswerStream(stream);
  delete std::exchange(self->text, nullptr);
  return TRUE;
}

void answerStreamFinalize(GObject* object) {
  delete std::exchange(asAnswerStream(object)->text, nullptr);
  G_OBJECT_CLASS(answer_stream_parent_class)->finalize(object);
}

gboolean answerStreamIsReadable(GPollableInputStream*) { return TRUE; }

// Always ready, as for GIO's memory stream: a source that fires at once.
GSource* answerStreamCreateSource(GPollableInputStream* stream, GCancellable* cancellable) {
  GSource* ready = g_timeout_source_new(0);
  GSource* source = g_pollable_source_new_full(stream, ready, cancellable);
  g_source_unref(ready);
  return source;
}

void answer_stream_init(AnswerStream*) {}

void answer_stream_class_init(AnswerStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = answerStreamFinalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = answerStreamRead;
  G_INPUT_STREAM_CLASS(klass)->close_fn = answerStreamClose;
}

void answer_stream_pollable_init(GPollableInputStreamInterface* iface) {
  iface->is_readable = answerStreamIsReadable;
  iface->create_source = answerStreamCreateSource;
}

}  // namespace

namespace velmo::gtk {

GInputStream* newAnswerStream(std::string text) {
  auto* stream = static_cast<AnswerStream*>(g_object_new(answer_stream_get_type(), nullptr));
  stream->text = new std::string(std::move(text));
  return G_INPUT_STREAM(stream);
}

}  // namespace velmo::gtk
