<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Credits and Acknowledgments</source>
        <translation>致谢</translation>
    </message>
    <message>
        <source>Made by WDX</source>
        <translation>由 WDX 开发</translation>
    </message>
    <message>
        <source>Open logfile location...</source>
        <translation>打开日志文件位置...</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Built with Open Source:
This software uses the following open-source libraries. Their licenses are provided below for reference.</source>
        <translation>基于开源软件构建：
本软件使用了以下开源库。其许可证附于下方，供您参考。</translation>
    </message>
    <message>
        <source>Checking for Updates...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message>
        <source>A new update is available. Open the downloads page to get the installer?</source>
        <translation>有新的更新可用。要打开下载页面获取安装程序吗？</translation>
    </message>
    <message>
        <source>You&apos;re all set! The latest version is already installed.</source>
        <translation>一切就绪！已安装最新版本。</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Launch minimized.</source>
        <translation>以最小化方式启动。</translation>
    </message>
    <message>
        <source>Launch with the main window visible.</source>
        <translation>启动时显示主窗口。</translation>
    </message>
    <message>
        <source>Launch maximized.</source>
        <translation>以最大化方式启动。</translation>
    </message>
</context>
<context>
    <name>BPMChart</name>
    <message>
        <source>Blinks Per Minute (BPM)</source>
        <translation>每分钟眨眼次数 (BPM)</translation>
    </message>
    <message>
        <source>Blinks per Minute: %1</source>
        <translation>每分钟眨眼次数：%1</translation>
    </message>
    <message>
        <source>LOW FRAME RATE - increase lighting, check camera</source>
        <translation>帧率过低 - 请增加照明并检查摄像头</translation>
    </message>
    <message>
        <source>Blink detection sensitivity %1%2%</source>
        <translation>眨眼检测灵敏度 %1%2%</translation>
    </message>
    <message>
        <source>Blinks: %1    Time on screen: %2:%3    fps:%4    Detection Confidence: %5%    %6</source>
        <translation>眨眼：%1    屏幕使用时间：%2:%3    fps：%4    检测置信度：%5%    %6</translation>
    </message>
    <message>
        <source>ALERTS OFF</source>
        <translation>提醒已关闭</translation>
    </message>
    <message>
        <source>BPM to be determined.</source>
        <translation>BPM 尚未确定。</translation>
    </message>
    <message>
        <source>No face detected.</source>
        <translation>未检测到人脸。</translation>
    </message>
</context>
<context>
    <name>BlinkReport</name>
    <message>
        <source>Screen Time and Eye Blink Patterns</source>
        <translation>屏幕使用时间与眨眼模式</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>Timeframe:</source>
        <translation>时间范围：</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Time on Screen</source>
        <translation>屏幕使用时间</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>休息</translation>
    </message>
    <message>
        <source>Blink Averages</source>
        <translation>眨眼平均值</translation>
    </message>
    <message>
        <source>Time Below Threshold</source>
        <translation>低于阈值的时间</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>会话</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最长</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>&amp;oslash; per minute</source>
        <translation>&amp;oslash; 次/分钟</translation>
    </message>
    <message>
        <source>Duration (ms)</source>
        <translation>时长 (ms)</translation>
    </message>
    <message>
        <source>Interval (sec)</source>
        <translation>间隔 (秒)</translation>
    </message>
    <message>
        <source>Stares/h</source>
        <translation>凝视/小时</translation>
    </message>
    <message>
        <source>Alerts/h</source>
        <translation>提醒/小时</translation>
    </message>
    <message>
        <source>Daily Average:</source>
        <translation>每日平均：</translation>
    </message>
    <message>
        <source>Legend:</source>
        <translation>图例：</translation>
    </message>
    <message>
        <source>BPM = blinks per minute, &amp;#8596; = interblink interval in seconds (IBI), @ = average blink duration in milliseconds.</source>
        <translation>BPM = 每分钟眨眼次数，&amp;#8596; = 眨眼间隔（秒，IBI），@ = 平均眨眼时长（毫秒）。</translation>
    </message>
    <message>
        <source>Report Configuration:</source>
        <translation>报告设置：</translation>
    </message>
    <message>
        <source>Summaries are based on sessions with a detection confidence (CF) &gt;= %1%. Low confidence values that have not been omitted are marked with ~. Low confidence can result from unstable face detection, poor lighting, or low camera frame rate.</source>
        <translation>汇总基于检测置信度 (CF) &gt;= %1% 的会话。未被排除的低置信度数值以 ~ 标记。置信度低可能由人脸检测不稳定、光线不足或摄像头帧率过低引起。</translation>
    </message>
    <message>
        <source>Sessions separated by less than %1 seconds have been merged into one.</source>
        <translation>间隔少于 %1 秒的会话已合并为一个。</translation>
    </message>
    <message>
        <source>Blink rate periods below threshold are expressed as a percentage of total screen time when the blink rate stayed below the user-configured threshold. The periods are cumulative, calculated with approximately 5-second resolution and do not necessarily represent continuous timeframes.</source>
        <translation>低于阈值的时间以占总屏幕使用时间的百分比表示，即眨眼频率低于用户设定阈值的时间。这些时间是累计值，按约 5 秒的精度计算，不一定代表连续的时间段。</translation>
    </message>
    <message>
        <source>Two blinks with an interblink interval above %1 seconds are classified as a “stare” when the surrounding blink rate (computed over a rolling time window) is below %2 blinks per minute.</source>
        <translation>当周围的眨眼频率（按滑动时间窗口计算）低于每分钟 %2 次时，间隔超过 %1 秒的两次眨眼被归为一次“凝视”。</translation>
    </message>
    <message>
        <source>Averages are time-weighted. For example, when averaging the blink rate across two days - one with 2 hours and the other with 1 hour of screen time - the 2-hour day contributes two-thirds of the result.</source>
        <translation>平均值按时间加权。例如，对两天的眨眼频率求平均时，若一天屏幕使用时间为 2 小时、另一天为 1 小时，则 2 小时的那天占结果的三分之二。</translation>
    </message>
    <message>
        <source>No data recorded.</source>
        <translation>没有记录的数据。</translation>
    </message>
    <message>
        <source>%1 were spent on screen in %2 %3 (%6 used for analysis). The average blink rate was %4 blinks per minute, with an average duration of %5 milliseconds.</source>
        <translation>在 %2 %3中共使用屏幕 %1（其中 %6 个用于分析）。平均眨眼频率为每分钟 %4 次，平均时长为 %5 毫秒。</translation>
    </message>
    <message>
        <source>session</source>
        <translation>个会话</translation>
    </message>
    <message>
        <source>sessions</source>
        <translation>个会话</translation>
    </message>
    <message>
        <source>Stares:</source>
        <translation>凝视：</translation>
    </message>
    <message>
        <source>Alerts:</source>
        <translation>提醒：</translation>
    </message>
    <message>
        <source>*silent*</source>
        <translation>*静音*</translation>
    </message>
    <message>
        <source>%1 bpm</source>
        <translation>%1 bpm</translation>
    </message>
    <message>
        <source>%1 samples, CF %2%</source>
        <translation>%1 个样本，CF %2%</translation>
    </message>
    <message>
        <source>second</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4</source>
        <translation>%1 %2 %3 %4</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>小时</translation>
    </message>
</context>
<context>
    <name>BlinkReportProducer</name>
    <message>
        <source>The report could not be saved as PDF:
%1</source>
        <translation>无法将报告保存为 PDF：
%1</translation>
    </message>
    <message>
        <source>The report could not be prepared for printing.</source>
        <translation>无法准备打印报告。</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x1</source>
        <translation>连接打印机时出错。0x1</translation>
    </message>
    <message>
        <source>Error connecting to printer. 0x2</source>
        <translation>连接打印机时出错。0x2</translation>
    </message>
    <message>
        <source>Error initializing printer. 0x3</source>
        <translation>初始化打印机时出错。0x3</translation>
    </message>
</context>
<context>
    <name>BlinkWatchdog</name>
    <message>
        <source>You have been on screen for %1 minutes.</source>
        <translation>您已连续使用屏幕 %1 分钟。</translation>
    </message>
    <message>
        <source>Time for a break!</source>
        <translation>该休息一下了！</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>现在是 %1。</translation>
    </message>
    <message>
        <source>Take a short break and look at something in the distance to relax your eyes.</source>
        <translation>请稍作休息，眺望远处，放松一下眼睛。</translation>
    </message>
    <message>
        <source> (primary)</source>
        <translation>（主屏幕）</translation>
    </message>
</context>
<context>
    <name>BreakReminderModel</name>
    <message>
        <source>Every minute</source>
        <translation>每分钟</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>每 %1 分钟</translation>
    </message>
</context>
<context>
    <name>CameraList</name>
    <message>
        <source>Recorded video: %1</source>
        <translation>录制的视频：%1</translation>
    </message>
</context>
<context>
    <name>EyeTracker</name>
    <message>
        <source>Camera access denied. Please go to your System Settings / Privacy and allow Camera access.</source>
        <translation>摄像头访问被拒绝。请前往系统设置 / 隐私，允许访问摄像头。</translation>
    </message>
    <message>
        <source>No camera detected. Please connect a camera or check the current connection.</source>
        <translation>未检测到摄像头。请连接摄像头或检查当前连接。</translation>
    </message>
    <message>
        <source>The selected camera is not available.</source>
        <translation>所选摄像头不可用。</translation>
    </message>
    <message>
        <source>%1 %2 #%3</source>
        <translation>%1 %2 #%3</translation>
    </message>
    <message>
        <source>Make sure that the camera is not locked by another application.</source>
        <translation>请确保摄像头未被其他应用程序占用。</translation>
    </message>
    <message>
        <source>The camera records in an unsupported pixel format 0x%1</source>
        <translation>摄像头使用了不受支持的像素格式 0x%1</translation>
    </message>
    <message>
        <source>Fatal error: Unable to load file %1</source>
        <translation>严重错误：无法加载文件 %1</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be read.</source>
        <translation>无法读取录制的视频 %1。</translation>
    </message>
    <message>
        <source>The recorded video %1 does not exist.</source>
        <translation>录制的视频 %1 不存在。</translation>
    </message>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation>无法打开录制的视频 %1。</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation>录制的视频 %1 中没有可解码的画面。</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation>录制的视频 %1 的画面尺寸发生了变化。</translation>
    </message>
</context>
<context>
    <name>LivePage</name>
    <message>
        <source>Live charts are not available yet.</source>
        <translation type="vanished">实时图表暂不可用。</translation>
    </message>
    <message>
        <source>Reset detection sensitivity</source>
        <translation>重置检测灵敏度</translation>
    </message>
    <message>
        <source>Blink detection sensitivity</source>
        <translation>眨眼检测灵敏度</translation>
    </message>
    <message>
        <source>Target BPM:</source>
        <translation>目标 BPM：</translation>
    </message>
    <message>
        <source>Alerts appear when your blink rate falls below this threshold.
Men blink around 10–15 times per minute; women around 13–18. Start with a lower threshold that feels comfortable to you, then increase it gradually.</source>
        <translation>当您的眨眼频率低于此阈值时会出现提醒。
男性每分钟眨眼约 10–15 次，女性约 13–18 次。请先从您感觉舒适的较低阈值开始，再逐步提高。</translation>
    </message>
</context>
<context>
    <name>Producer</name>
    <message>
        <source>Blink tracking is paused while %1 is active.</source>
        <translation>%1 处于活动状态时，眨眼跟踪已暂停。</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>摄像头</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>CPU</translation>
    </message>
    <message>
        <source>API endpoint: </source>
        <translation>API 端点：</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
</context>
<context>
    <name>RecordedVideoCamera</name>
    <message>
        <source>The recorded video %1 cannot be opened.</source>
        <translation type="vanished">无法打开录制的视频 %1。</translation>
    </message>
    <message>
        <source>The recorded video %1 holds no picture that can be decoded.</source>
        <translation type="vanished">录制的视频 %1 中没有可解码的画面。</translation>
    </message>
    <message>
        <source>The recorded video %1 changes its picture size.</source>
        <translation type="vanished">录制的视频 %1 的画面尺寸发生了变化。</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>Reports are not available yet.</source>
        <translation type="vanished">报告功能暂不可用。</translation>
    </message>
    <message>
        <source>Create Report</source>
        <translation>生成报告</translation>
    </message>
    <message>
        <source>Save PDF</source>
        <translation>保存 PDF</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>高级选项</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>开始日期：</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>结束日期：</translation>
    </message>
    <message>
        <source>daily breakdown</source>
        <translation>按日明细</translation>
    </message>
    <message>
        <source>Date Format:</source>
        <translation>日期格式：</translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation>DD/MM/YYYY</translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation>DD.MM.YYYY</translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation>MM/DD/YYYY</translation>
    </message>
    <message>
        <source>MM.DD.YYYY</source>
        <translation>MM.DD.YYYY</translation>
    </message>
    <message>
        <source>YYYY/MM/DD</source>
        <translation>YYYY/MM/DD</translation>
    </message>
    <message>
        <source>YYYY.MM.DD</source>
        <translation>YYYY.MM.DD</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>姓名：</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>Track Breaks:</source>
        <translation>统计休息：</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Track periods with a blink rate below:</source>
        <translation>统计眨眼频率低于以下值的时段：</translation>
    </message>
    <message>
        <source>Merge sessions with breaks shorter than:</source>
        <translation>合并间隔短于以下时长的会话：</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Exclude sessions with a confidence rating below:</source>
        <translation>排除置信度低于以下值的会话：</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>ScreenPositionPicker</name>
    <message>
        <source>Position %1</source>
        <translation>位置 %1</translation>
    </message>
    <message>
        <source>Screen:</source>
        <translation>屏幕：</translation>
    </message>
</context>
<context>
    <name>SettingsGroup</name>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>SettingsGroupApi</name>
    <message>
        <source>API</source>
        <translation>API</translation>
    </message>
    <message>
        <source>Define an API endpoint to receive HTTP requests when a blink is detected.

This advanced option can be used to implement custom logging and analytics or to control IoT-devices. For example to adjust lighting in a smart home scenario.</source>
        <translation>设置一个 API 端点，在检测到眨眼时接收 HTTP 请求。

此高级选项可用于实现自定义记录和分析，或控制物联网设备，例如在智能家居中调节灯光。</translation>
    </message>
    <message>
        <source>See the documentation</source>
        <translation>查看文档</translation>
    </message>
    <message>
        <source>Configure API Endpoint</source>
        <translation>配置 API 端点</translation>
    </message>
    <message>
        <source>Requests will be logged to:</source>
        <translation>请求将记录到：</translation>
    </message>
    <message>
        <source>API Endpoint</source>
        <translation>API 端点</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL：</translation>
    </message>
    <message>
        <source>Preferred method:</source>
        <translation>首选方法：</translation>
    </message>
    <message>
        <source>Custom HTTP parameters (key: value)</source>
        <translation>自定义 HTTP 参数（键：值）</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBlinkalert</name>
    <message>
        <source>Blink Reminder</source>
        <translation>眨眼提醒</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">这些设置暂不可用。</translation>
    </message>
    <message>
        <source>Play Sound:</source>
        <translation>播放声音：</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source>Pause between alerts:</source>
        <translation>提醒间隔：</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Enable Visual Warnings:</source>
        <translation>启用视觉提醒：</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Color Tint:</source>
        <translation>色调：</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
</context>
<context>
    <name>SettingsGroupBreakreminder</name>
    <message>
        <source>Break Reminder</source>
        <translation>休息提醒</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">这些设置暂不可用。</translation>
    </message>
    <message>
        <source>Remind me to take breaks:</source>
        <translation>提醒我休息：</translation>
    </message>
    <message>
        <source>After time spent on screen:</source>
        <translation>屏幕使用时间达到：</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Custom timers:</source>
        <translation>自定义定时器：</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
</context>
<context>
    <name>SettingsGroupCameraSharing</name>
    <message>
        <source>Camera Sharing</source>
        <translation>摄像头共享</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">这些设置暂不可用。</translation>
    </message>
    <message>
        <source>Automatic camera release:</source>
        <translation>自动释放摄像头：</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>已启用</translation>
    </message>
    <message>
        <source>Automatically release the camera for matching applications</source>
        <translation>为匹配的应用程序自动释放摄像头</translation>
    </message>
    <message>
        <source>Application patterns:</source>
        <translation>应用程序匹配模式：</translation>
    </message>
    <message>
        <source>Application patterns for automatic camera release</source>
        <translation>用于自动释放摄像头的应用程序匹配模式</translation>
    </message>
    <message>
        <source>When enabled, Palvento pauses tracking and releases the camera whenever an application matching any listed pattern is in the foreground.</source>
        <translation>启用后，只要与列表中任一模式匹配的应用程序位于前台，Palvento 就会暂停眨眼跟踪并释放摄像头。</translation>
    </message>
    <message>
        <source>Separate patterns with commas. Matching is case-insensitive; * matches any characters and ? matches one character. Patterns are checked against executable names, bundle identifiers, and application names.</source>
        <translation>多个模式请用逗号分隔。匹配时不区分大小写；* 匹配任意多个字符，? 匹配单个字符。模式将与可执行文件名、程序包标识符和应用程序名称进行比对。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupFacedetection</name>
    <message>
        <source>Face detection</source>
        <translation>人脸检测</translation>
    </message>
    <message>
        <source>These settings are not available yet.</source>
        <translation type="vanished">这些设置暂不可用。</translation>
    </message>
    <message>
        <source>When more than one 
face gets detected:</source>
        <translation>检测到多张
人脸时：</translation>
    </message>
    <message>
        <source>Select largest face</source>
        <translation>选择最大的人脸</translation>
    </message>
    <message>
        <source>Select most centered face</source>
        <translation>选择最居中的人脸</translation>
    </message>
    <message>
        <source>Measure BPM over:</source>
        <translation>BPM 测量时长：</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Limit Framerate:</source>
        <translation>帧率上限：</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>Capture Resolution:</source>
        <translation>采集分辨率：</translation>
    </message>
    <message>
        <source>320x240 - low cpu usage</source>
        <translation>320x240 - CPU 占用低</translation>
    </message>
    <message>
        <source>640x480 - medium cpu usage</source>
        <translation>640x480 - CPU 占用中等</translation>
    </message>
    <message>
        <source>1280x720 - high cpu usage</source>
        <translation>1280x720 - CPU 占用高</translation>
    </message>
    <message>
        <source>Low-light behavior:</source>
        <translation>弱光下的处理：</translation>
    </message>
    <message>
        <source>Disable low-light compensation</source>
        <translation>禁用弱光补偿</translation>
    </message>
    <message>
        <source>Disable low-light compensation (if supported)</source>
        <translation>禁用弱光补偿（如果支持）</translation>
    </message>
    <message>
        <source>Low-light compensation may lower the frame rate to allow longer exposures. If the camera and driver support it, this setting asks the driver to keep the frame rate constant.</source>
        <translation>弱光补偿可能会降低帧率以延长曝光时间。如果摄像头和驱动程序支持，此设置会要求驱动程序保持帧率恒定。</translation>
    </message>
</context>
<context>
    <name>SettingsGroupGeneral</name>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Launch when I start my computer:</source>
        <translation>开机时启动：</translation>
    </message>
    <message>
        <source>When clicking X (close window):</source>
        <translation>点击 X（关闭窗口）时：</translation>
    </message>
    <message>
        <source>Minimize to system tray</source>
        <translation>最小化到系统托盘</translation>
    </message>
    <message>
        <source>Exit application completely</source>
        <translation>完全退出应用程序</translation>
    </message>
    <message>
        <source>Automatically check for updates on startup</source>
        <translation>启动时自动检查更新</translation>
    </message>
</context>
<context>
    <name>SoundController</name>
    <message>
        <source>&lt;deactivated&gt;</source>
        <translation>&lt;已禁用&gt;</translation>
    </message>
</context>
<context>
    <name>TimestampList</name>
    <message>
        <source>Add Timer</source>
        <translation>添加定时器</translation>
    </message>
    <message>
        <source>Daily at %1</source>
        <translation>每天 %1</translation>
    </message>
    <message>
        <source>Edit Timer</source>
        <translation>编辑定时器</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>计划</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>周期性</translation>
    </message>
    <message>
        <source>Once per Day</source>
        <translation>每天一次</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>每</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>At</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>小时</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Alert Title</source>
        <translation>提醒标题</translation>
    </message>
    <message>
        <source>(optional)</source>
        <translation>（可选）</translation>
    </message>
    <message>
        <source>Alert Text</source>
        <translation>提醒内容</translation>
    </message>
    <message>
        <source>Delete this timer</source>
        <translation>删除此定时器</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Error while checking %1 for updates. Please check your internet connection.</source>
        <translation>在 %1 上检查更新时出错。请检查您的网络连接。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Live</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Stop Camera</source>
        <translation>停止摄像头</translation>
    </message>
    <message>
        <source>Start Camera</source>
        <translation>启动摄像头</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>A new update is available. Download the installer from our website.</source>
        <translation>有新的更新可用。请从我们的网站下载安装程序。</translation>
    </message>
    <message>
        <source>Open downloads page</source>
        <translation>打开下载页面</translation>
    </message>
    <message>
        <source>Remind me later</source>
        <translation>稍后提醒</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
</TS>
