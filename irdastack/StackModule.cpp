// The stack module's layers (SIR framing, IrLAP, IrLMP, TinyTP, IAS, IrCOMM), its worker thread
// and its COM-like object are built in files of their own beside this one; the public interface
// goes in include/.
