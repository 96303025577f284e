#include "frame/workbook_callback.h"

#include <cstring>
#include <iterator>

#include "frame/fault_guard.h"

#if !defined(_WIN64)

// int __cdecl tdl_call_stdcall(const void* procedure, int count, const LONG* arguments, LONG* result):
// calls the procedure with `count` 32-bit arguments (the first at the lowest address, as the
// standard convention lays them out), stores what it left in EAX into `result` when that is not
// null, and returns the number of bytes by which the stack pointer after the call differs from
// what a standard-convention procedure of those arguments leaves (0 when it is right). The stack pointer is kept in the frame, not in a register the procedure could have
// changed, and restored before returning.
__asm__(
    ".text\n"
    ".globl _tdl_call_stdcall\n"
    "_tdl_call_stdcall:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  subl $4, %esp\n"
    "  movl %esp, -16(%ebp)\n"  // the stack pointer the call must give back
    "  movl 12(%ebp), %ecx\n"
    "  movl 16(%ebp), %esi\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  pushl -4(%esi,%ecx,4)\n"  // the last argument first
    "  decl %ecx\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  movl 20(%ebp), %edx\n"
    "  testl %edx, %edx\n"
    "  jz 3f\n"
    "  movl %eax, (%edx)\n"
    "3:\n"
    "  movl %esp, %eax\n"
    "  subl -16(%ebp), %eax\n"
    "  movl -16(%ebp), %esp\n"
    "  addl $4, %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

extern "C" int __cdecl tdl_call_stdcall(const void* procedure, int count, const LONG* arguments, LONG* result)
    __asm__("_tdl_call_stdcall");

namespace {

bool CallWithWords(const void* procedure, const tdl::CallbackWord* arguments, size_t count, tdl::CallbackWord* result) {
  static_assert(sizeof(tdl::CallbackWord) == sizeof(LONG));
  const tdl::ForeignCodeScope scope;
  return tdl_call_stdcall(procedure, static_cast<int>(count), reinterpret_cast<const LONG*>(arguments),
                          reinterpret_cast<LONG*>(result)) == 0;
}

}  // namespace

#else  // _WIN64

namespace {

// The x64 convention needs no thunk: the compiler calls a procedure of up to kMostWords integer
// argument words the standard way. The workbook procedures the library calls take at most five.
constexpr size_t kMostWords = 8;

bool CallWithWords(const void* procedure, const tdl::CallbackWord* a, size_t count, tdl::CallbackWord* result) {
  using W = tdl::CallbackWord;
  if (count > kMostWords) return false;
  W words[kMostWords] = {};
  for (size_t i = 0; i < count; ++i) words[i] = a[i];
  // Passing more words than the procedure declares is harmless in this convention (the caller owns
  // the argument space); the words beyond `count` are 0.
  using Procedure = W (*)(W, W, W, W, W, W, W, W);
  const auto call = reinterpret_cast<Procedure>(const_cast<void*>(procedure));
  W value;
  {
    const tdl::ForeignCodeScope scope;
    value = call(words[0], words[1], words[2], words[3], words[4], words[5], words[6], words[7]);
  }
  if (result != nullptr) *result = value;
  return true;
}

}  // namespace

#endif  // _WIN64

namespace tdl {

bool CallWorkbookProcedure(const void* procedure, std::initializer_list<CallbackWord> arguments) {
  return CallWithWords(procedure, arguments.begin(), arguments.size(), nullptr);
}

bool CallWorkbookProcedure(const void* procedure, const std::vector<CallbackWord>& arguments) {
  return CallWithWords(procedure, arguments.data(), arguments.size(), nullptr);
}

bool CallWorkbookFunction(const void* procedure, std::initializer_list<CallbackWord> arguments, CallbackWord* result) {
  return CallWithWords(procedure, arguments.begin(), arguments.size(), result);
}

bool CallWorkbookFunction(const void* procedure, const std::vector<CallbackWord>& arguments, CallbackWord* result) {
  return CallWithWords(procedure, arguments.data(), arguments.size(), result);
}

ByValueVariant::ByValueVariant(const VARIANT& value) { std::memcpy(&copy_, &value, sizeof copy_); }

void ByValueVariant::AppendTo(std::vector<CallbackWord>& arguments) const {
#if defined(_WIN64)
  arguments.push_back(reinterpret_cast<CallbackWord>(&copy_));
#else
  CallbackWord words[sizeof(VARIANT) / sizeof(CallbackWord)];
  static_assert(sizeof words == sizeof(VARIANT));
  std::memcpy(words, &copy_, sizeof words);
  arguments.insert(arguments.end(), std::begin(words), std::end(words));
#endif
}

}  // namespace tdl
