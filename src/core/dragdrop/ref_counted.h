#pragma once

#include <atomic>
#include <cstdint>

#include "core/dragdrop/ole_values.h"

namespace tunevine::ole {

// The lifetime of the drag's objects: each starts with no reference, whoever keeps one adds
// a reference, and the object destroys itself when the last one is released. The platform
// and a drop target may keep references of their own past the end of a drag, so nobody
// else may delete these objects; create them with new and hand them straight to a holder.
class TRefCounted {
 public:
  TRefCounted(const TRefCounted&) = delete;
  TRefCounted& operator=(const TRefCounted&) = delete;

  std::int32_t AddRef() { return ++count_; }
  // The new count; at 0 the object is gone when this returns.
  std::int32_t Release();

  // How many of these objects exist right now, in the whole program: a drag that ends with
  // nobody holding on to its objects leaves this as it found it.
  static int liveCount() { return live_.load(); }

 protected:
  TRefCounted() { ++live_; }

  // QueryInterface's answer: the object itself with a reference added when it has the
  // interface asked for, otherwise null and E_NOINTERFACE.
  template <class T>
  static THResult answerQuery(T* self, bool hasInterface, void** object) {
    if (!hasInterface) {
      *object = nullptr;
      return kE_NOINTERFACE;
    }
    *object = self;
    self->AddRef();
    return kS_OK;
  }

  virtual ~TRefCounted() { --live_; }

 private:
  // Plain, as the objects are used only on the thread that made them.
  std::int32_t count_ = 0;
  static inline std::atomic<int> live_{0};
};

// One reference held for a scope: added on taking the object, released on leaving.
template <class T>
class TReferenceHolder {
 public:
  explicit TReferenceHolder(T* object) : object_(object) { object_->AddRef(); }
  ~TReferenceHolder() { object_->Release(); }
  TReferenceHolder(const TReferenceHolder&) = delete;
  TReferenceHolder& operator=(const TReferenceHolder&) = delete;

  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }

 private:
  T* object_;
};

}  // namespace tunevine::ole
