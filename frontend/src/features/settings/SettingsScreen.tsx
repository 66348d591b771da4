export function SettingsScreen() {
  return <div className="mx-auto min-h-screen w-full max-w-4xl space-y-8 px-6 py-16 text-white" />;
}
