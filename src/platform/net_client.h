#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zerov {

enum class NetClientState { Disconnect = 0, Connectting = 1, Connected = 2 };

/// The body of one message, without its framing.
class NetStream {
 public:
  void writeUserData(std::string_view bytes) { bytes_ += bytes; }
  std::size_t getWriteSize() const { return bytes_.size(); }
  const std::string& getReadData() const { return bytes_; }

 private:
  std::string bytes_;
};

/// One connection that carries whole messages. The handlers run only from `poll`, and may call any
/// method.
class NetClient {
 public:
  struct Handlers {
    std::function<void(const NetStream&)> on_message;
    /// `Connected` when a connection is up; `Disconnect` when an attempt fails, or the connection
    /// is lost or closed.
    std::function<void(NetClientState)> on_state;
  };

  virtual ~NetClient() = default;

  virtual void listen(Handlers handlers) = 0;
  /// Gives up any earlier connection without a report. A failure is reported no sooner than half a
  /// second after this call, so that reconnecting at once cannot spin.
  virtual void connect(const std::string& host, int port) = 0;
  virtual NetClientState state() const = 0;
  /// Dropped unless connected.
  virtual void send(const NetStream& stream) = 0;
  virtual void close() = 0;
  virtual void poll() = 0;
};

std::unique_ptr<NetClient> make_tcp_client();

}  // namespace zerov
