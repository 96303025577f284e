#include "frame/workbook_callback.h"

#include "frame/fault_guard.h"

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

namespace tdl {

bool CallWorkbookProcedure(const void* procedure, std::initializer_list<LONG> arguments) {
  const ForeignCodeScope scope;
  return tdl_call_stdcall(procedure, static_cast<int>(arguments.size()), arguments.begin(), nullptr) == 0;
}

bool CallWorkbookFunction(const void* procedure, std::initializer_list<LONG> arguments, LONG* result) {
  const ForeignCodeScope scope;
  return tdl_call_stdcall(procedure, static_cast<int>(arguments.size()), arguments.begin(), result) == 0;
}

}  // namespace tdl
