export function StatsScreen() {
  return <div className="mx-auto min-h-screen w-full max-w-4xl space-y-6 px-6 py-16 text-white" />;
}
