/* Calls a function the way a VBA7 x64 Declare PtrSafe call does (Microsoft x64 convention) and
 * checks that the callee kept what the convention tells it to keep.
 *
 *   void tdl_raw_call_x64(void* fn, const uint64_t* slots, uint64_t count, RawOutcome64* out)
 *
 * `slots` holds one 8-byte slot per argument, the first argument first, and at least four slots
 * (the caller pads). Slots 0 to 3 go into RCX, RDX, R8 and R9 and, for the arguments that are
 * Doubles, the same bits into XMM0 to XMM3 (both are loaded, as for a variadic call: the callee
 * reads the register its parameter's type names). Slots from 4 on go on the stack above the 32
 * bytes of shadow space, the stack 16-byte aligned at the call.
 *
 * Before the call RBX, RSI, RDI, R12 to R15 and XMM6 to XMM15 are loaded with known patterns; after
 * it `out` receives {rax, rdx, xmm0 (low 8 bytes), rsp_delta, clobbered}: rsp_delta is RSP after
 * the call minus RSP before it (0 when the callee kept it), clobbered a bit per non-volatile
 * register that no longer holds its pattern (bit 0 RBX, 1 RSI, 2 RDI, 3 to 6 R12 to R15, 7 to 16
 * XMM6 to XMM15). RBP is this function's frame pointer: it holds the frame's address across the
 * call, and a callee that does not keep it does not come back here alive.
 */
    .section .rdata,"dr"
    .p2align 4
tdl_xmm_patterns:
    .quad 0x0606060606060606, 0x6060606060606060
    .quad 0x0707070707070707, 0x7070707070707070
    .quad 0x0808080808080808, 0x8080808080808080
    .quad 0x0909090909090909, 0x9090909090909090
    .quad 0x0a0a0a0a0a0a0a0a, 0xa0a0a0a0a0a0a0a0
    .quad 0x0b0b0b0b0b0b0b0b, 0xb0b0b0b0b0b0b0b0
    .quad 0x0c0c0c0c0c0c0c0c, 0xc0c0c0c0c0c0c0c0
    .quad 0x0d0d0d0d0d0d0d0d, 0xd0d0d0d0d0d0d0d0
    .quad 0x0e0e0e0e0e0e0e0e, 0xe0e0e0e0e0e0e0e0
    .quad 0x0f0f0f0f0f0f0f0f, 0xf0f0f0f0f0f0f0f0

    .set PATTERN_RBX, 0x1b1b2c2c3d3d4e4e
    .set PATTERN_RSI, 0x5151626273738484
    .set PATTERN_RDI, 0x5d5d6e6e7f7f8080
    .set PATTERN_R12, 0x1212abab1212abab
    .set PATTERN_R13, 0x1313cdcd1313cdcd
    .set PATTERN_R14, 0x1414efef1414efef
    .set PATTERN_R15, 0x1515fefe1515fefe

/* Frame (RBP = RSP after the prologue): 0..159 the caller's XMM6-15, 160 fn, 168 out, 176 RSP
 * just before the call. */
    .set FRAME_BYTES, 200
    .set SAVED_FN, 160
    .set SAVED_OUT, 168
    .set SAVED_RSP, 176

.macro check_gpr reg, pattern, bit
    movabsq $\pattern, %rax
    cmpq %rax, \reg
    je 1f
    orq $\bit, %r10
1:
.endm

/* XMMn against its pattern; its bit is 7 + (n - 6). */
.macro check_xmm n
    pcmpeqb tdl_xmm_patterns + 16 * (\n - 6)(%rip), %xmm\n
    pmovmskb %xmm\n, %eax
    cmpl $0xffff, %eax
    je 1f
    orq $(0x80 << (\n - 6)), %r10
1:
.endm

    .text
    .globl tdl_raw_call_x64
    .def tdl_raw_call_x64; .scl 2; .type 32; .endef
    .seh_proc tdl_raw_call_x64
tdl_raw_call_x64:
    pushq %rbp
    .seh_pushreg %rbp
    pushq %rbx
    .seh_pushreg %rbx
    pushq %rdi
    .seh_pushreg %rdi
    pushq %rsi
    .seh_pushreg %rsi
    pushq %r12
    .seh_pushreg %r12
    pushq %r13
    .seh_pushreg %r13
    pushq %r14
    .seh_pushreg %r14
    pushq %r15
    .seh_pushreg %r15
    subq $FRAME_BYTES, %rsp
    .seh_stackalloc FRAME_BYTES
.irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movaps %xmm\n, (\n - 6) * 16(%rsp)
    .seh_savexmm %xmm\n, (\n - 6) * 16
.endr
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue

    movq %rcx, SAVED_FN(%rbp)
    movq %r9, SAVED_OUT(%rbp)
    movq %rdx, %r10                 /* slots */
    /* The stack arguments: count - 4 slots (none for fewer), above the shadow space. */
    movq %r8, %rcx
    subq $4, %rcx
    jae 2f
    xorl %ecx, %ecx
2:
    leaq 47(,%rcx,8), %rax          /* 32 + 8 * n, rounded up to 16 */
    andq $-16, %rax
    subq %rax, %rsp
    leaq 32(%rsp), %rdi
    leaq 32(%r10), %rsi
    cld
    rep movsq

    movabsq $PATTERN_RBX, %rbx
    movabsq $PATTERN_RSI, %rsi
    movabsq $PATTERN_RDI, %rdi
    movabsq $PATTERN_R12, %r12
    movabsq $PATTERN_R13, %r13
    movabsq $PATTERN_R14, %r14
    movabsq $PATTERN_R15, %r15
.irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movdqa tdl_xmm_patterns + (\n - 6) * 16(%rip), %xmm\n
.endr

    movq 0(%r10), %rcx
    movq 8(%r10), %rdx
    movq 16(%r10), %r8
    movq 24(%r10), %r9
    movq %rcx, %xmm0
    movq %rdx, %xmm1
    movq %r8, %xmm2
    movq %r9, %xmm3
    movq %rsp, SAVED_RSP(%rbp)
    movq SAVED_FN(%rbp), %rax
    call *%rax

    movq SAVED_OUT(%rbp), %r11
    movq %rax, 0(%r11)
    movq %rdx, 8(%r11)
    movq %xmm0, 16(%r11)
    movq %rsp, %rax
    subq SAVED_RSP(%rbp), %rax
    movq %rax, 24(%r11)
    xorl %r10d, %r10d
    check_gpr %rbx, PATTERN_RBX, 0x1
    check_gpr %rsi, PATTERN_RSI, 0x2
    check_gpr %rdi, PATTERN_RDI, 0x4
    check_gpr %r12, PATTERN_R12, 0x8
    check_gpr %r13, PATTERN_R13, 0x10
    check_gpr %r14, PATTERN_R14, 0x20
    check_gpr %r15, PATTERN_R15, 0x40
.irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    check_xmm \n
.endr
    movq %r10, 32(%r11)

.irp n, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movaps (\n - 6) * 16(%rbp), %xmm\n
.endr
    leaq FRAME_BYTES(%rbp), %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rsi
    popq %rdi
    popq %rbx
    popq %rbp
    ret
    .seh_endproc
