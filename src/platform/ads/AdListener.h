// Base of every ad-network listener: a life token that lets a network keep a listener between the call
// and the callback (frames later) and skip the callback if the listener has gone in the meantime.
#pragma once

#include <memory>

namespace platform {

class AdListener {
  public:
    AdListener() = default;
    // A copy is a different listener: it gets its own token.
    AdListener(const AdListener&) : token_(std::make_shared<char>()) {}
    AdListener& operator=(const AdListener&) { return *this; }
    virtual ~AdListener() = default;

    std::weak_ptr<char> lifeToken() const { return token_; }

  private:
    std::shared_ptr<char> token_ = std::make_shared<char>();
};

// A listener pointer that reads as null once the listener is destroyed.
template <class L>
class HeldListener {
  public:
    HeldListener() = default;
    HeldListener(L* listener) : listener_(listener) {
        if (listener) life_ = listener->lifeToken();
    }
    L* get() const { return listener_ && !life_.expired() ? listener_ : nullptr; }

  private:
    L* listener_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace platform
