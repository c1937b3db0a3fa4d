namespace shell_version {
const char* GameName() { return "blockrun"; }
}  // namespace shell_version
